A 12x36 gearbox lathe: an 8 TPI leadscrew, a box of two ranges, two setups of change gears.

Where these figures come from: the lathe's thread plate as its maker's
manual prints it, for 24 teeth upper and 48 lower: range MII cuts 16 to
30 TPI at the box settings printed beside them, range MI twice those;
the plate's exceptions put a lower gear of 38, 44 or 52 on in place of
the 48. The entries for 48 upper and 24 lower (4 to 15 TPI) are what the
box's ratios give with those gears, as the plate's second setup. The
manual puts the metric pitches from 0.4 to 7 mm on the 24/48 pair, and
gives its thread dial a 16-tooth wheel and 8 marks. Machines of one
name differ: check your own plate and measure your own leadscrew before
you trust an answer.

Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it: toothset chart --teeth 24,38,44,48,52 --profile 12x36-gearbox -s unc

leadscrew: 8 tpi
thread-dial: 16 teeth 8 marks
standard-gears: 24:48
gearbox: MII A2 16 tpi
gearbox: MII A3 18 tpi
gearbox: MII C3 19 tpi with 24:38
gearbox: MII A4 20 tpi
gearbox: MII C3 22 tpi with 24:44
gearbox: MII C3 24 tpi
gearbox: MII C3 26 tpi with 24:52
gearbox: MII A5 28 tpi
gearbox: MII B4 30 tpi
gearbox: MI A2 32 tpi
gearbox: MI A3 36 tpi
gearbox: MI C3 38 tpi with 24:38
gearbox: MI A4 40 tpi
gearbox: MI C3 44 tpi with 24:44
gearbox: MI C3 48 tpi
gearbox: MI C3 52 tpi with 24:52
gearbox: MI A5 56 tpi
gearbox: MI B4 60 tpi
gearbox: MII A2 4 tpi with 48:24
gearbox: MII A3 4-1/2 tpi with 48:24
gearbox: MII A4 5 tpi with 48:24
gearbox: MII C3 6 tpi with 48:24
gearbox: MII A5 7 tpi with 48:24
gearbox: MII B4 7-1/2 tpi with 48:24
gearbox: MII C3 9-1/2 tpi with 48:38
gearbox: MII C3 11 tpi with 48:44
gearbox: MII C3 13 tpi with 48:52
gearbox: MI A2 8 tpi with 48:24
gearbox: MI A3 9 tpi with 48:24
gearbox: MI A4 10 tpi with 48:24
gearbox: MI C3 12 tpi with 48:24
gearbox: MI A5 14 tpi with 48:24
gearbox: MI B4 15 tpi with 48:24
