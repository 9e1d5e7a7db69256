A lathe of four shafts with a 40 on the spindle, as a web calculator's default.

Where these figures come from: a public web change gear calculator takes
this lathe when it is told of no other, and states it in its code: module
1; a spindle gear of 40 teeth; four shafts (the spindle, two studs and the
leadscrew); 167 to 220 mm from the first shaft to the last, taken here as
167 mm from the spindle to the leadscrew with the studs up to 220 mm from
the leadscrew; a 1.5 mm leadscrew. The shafts' sizes it does not state:
16 mm is taken for each. Its 50 mm belt pulley beside the spindle gear
stands in the second plane; its 20 mm spacers are not part of this
profile. Machines differ: measure
your own before you trust a train that fits with little room.

Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it with your gear list: toothset find -g GEARS --profile four-shaft-lathe --fit -t 1mm

leadscrew: 1.5 mm
module: 1
axle-gear: 40
centres: 167 mm
studs: 2
stud-reach: 0 to 220 mm    ; the first shaft to the last at most 220 mm
shaft: 16 mm               ; not stated
obstacle: 0 167 50 mm planes 2  ; the belt pulley beside the spindle gear
