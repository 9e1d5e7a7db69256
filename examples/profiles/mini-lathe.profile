A 7x12 mini lathe: where its change gears can stand.

These are one machine's figures. Machines of one name differ: measure your
own before you trust a train that fits with little room (centres from the
driving axle to the leadscrew, how near and how far the banjo's stud can
come to the leadscrew, and the diameter of each shaft with its nut). Its
gear cover takes gears of up to 80 teeth: a 127 does not go under it.

Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it with: toothset find -g mini-lathe.gears --profile mini-lathe --fit -t 1mm

leadscrew: 16 tpi
module: 1
centres: 82 mm
studs: 1
stud-reach: 44 to 110 mm
shaft: 12 mm
axle-shaft: 16 mm
clearance: 1 mm
largest-gear: 80
