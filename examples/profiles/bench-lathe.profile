An 8x14 bench lathe (CQ6120x320 class): where its change gears can stand.

These figures are one machine's, as near as a rule and calipers give them.
Machines of one name differ: measure your own before you trust a train that
fits with little room. Measure the centre distance from the driving axle to
the leadscrew, how near and how far each stud of the banjo comes to the
leadscrew, the banjo's swing, and the diameter of each shaft with its nut
or collar.

Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it with the bundled gear list:
    toothset find --profile bench-lathe --fit -t 1.5mm
    toothset fit --profile bench-lathe 30:60-68:72
    toothset draw --profile bench-lathe 30:60-68:72 -o train.svg

module: 1
centres: 115 mm
studs: 2
stud-reach: 45 to 150 mm
banjo-angle: -30 to 120
shaft: 16 mm
axle-shaft: 20 mm
clearance: 1 mm
