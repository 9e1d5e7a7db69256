A 14x40 gearbox lathe: a 4 TPI leadscrew, its quick-change plate of 36 entries.

Where these figures come from: the lathe's thread plate as its maker's
manual prints it: 30 teeth on the upper shaft, 60 on the lower (the box's
input), a 120/127 compound on the banjo whose 127 only idles for inch
threads; shifter levers P, Q, R, T with X, W, Z, and the ranges A-D, B-D,
A-C, B-C. The entries with a lower gear of 65, 57 or 69 are the same lever
positions with other change gears. Machines of one name differ: check your
own plate and measure your own leadscrew before you trust an answer.

Metric threads want the compound as a pair: list it as 127/120 in your
gear list, with the 30, 60, 57, 65 and 69.
Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it: toothset find --teeth 30,57,60,65,69 --profile 14x40-gearbox -t 13tpi

leadscrew: 4 tpi
standard-gears: 30:127:60
gearbox: P-X A-D 3 tpi
gearbox: P-X A-D 3-1/4 tpi with 30:127:65
gearbox: Q-X A-D 4 tpi
gearbox: T-Z A-D 4-1/2 tpi
gearbox: R-X A-D 4-3/4 tpi with 30:127:57
gearbox: R-X A-D 5 tpi
gearbox: Q-Z A-D 5-1/2 tpi
gearbox: R-X A-D 5-3/4 tpi with 30:127:69
gearbox: R-W A-D 7 tpi
gearbox: P-X B-D 6 tpi
gearbox: P-X B-D 6-1/2 tpi with 30:127:65
gearbox: Q-X B-D 8 tpi
gearbox: T-Z B-D 9 tpi
gearbox: R-X B-D 9-1/2 tpi with 30:127:57
gearbox: R-X B-D 10 tpi
gearbox: Q-Z B-D 11 tpi
gearbox: R-X B-D 11-1/2 tpi with 30:127:69
gearbox: R-W B-D 14 tpi
gearbox: P-X A-C 12 tpi
gearbox: P-X A-C 13 tpi with 30:127:65
gearbox: Q-X A-C 16 tpi
gearbox: T-Z A-C 18 tpi
gearbox: R-X A-C 19 tpi with 30:127:57
gearbox: R-X A-C 20 tpi
gearbox: Q-Z A-C 22 tpi
gearbox: R-X A-C 23 tpi with 30:127:69
gearbox: R-W A-C 28 tpi
gearbox: P-X B-C 24 tpi
gearbox: P-X B-C 26 tpi with 30:127:65
gearbox: Q-X B-C 32 tpi
gearbox: T-Z B-C 36 tpi
gearbox: R-X B-C 38 tpi with 30:127:57
gearbox: R-X B-C 40 tpi
gearbox: Q-Z B-C 44 tpi
gearbox: R-X B-C 46 tpi with 30:127:69
gearbox: R-W B-C 56 tpi
