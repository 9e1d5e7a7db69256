The thread dial of a 12x36 gearbox lathe, as one manual gives it.

Where these figures come from: the lathe's manual states a 16-tooth worm
wheel and 8 marks on the dial, on its 8 TPI leadscrew; its table of which
marks to use is stricter than needed for 6 and 19 TPI. Dials differ: count
the teeth of your own dial's wheel and its marks before you trust it.

Use it with: toothset dial --profile 12x36-dial.profile -s unc

leadscrew: 8 tpi
thread-dial: 16 teeth 8 marks
