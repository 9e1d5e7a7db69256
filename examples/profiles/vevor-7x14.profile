A Vevor-class 7x14 lathe: a fixed 54 on the spindle and two posts on a bar.

Where these figures come from: a public change gear calculator written
for this lathe states them in its code: module 1; a fixed spindle gear of
54 teeth; the far post at most 131.5 mm from the leadscrew; the width of
the train and half its last gear at least 138 mm, which comes to about
165 mm from the spindle to the leadscrew; 23 mm about each shaft; 6 mm
between pitch circles in one plane, 1 mm between tips; a 2 mm leadscrew.
It also keeps the third gear no bigger than the second beside the
spindle, which a spindle body of about 50 mm in the second plane does
here, the third gear clear of it by the clearance. Both posts stand in
one slot. Machines of one name differ: measure
your own before you trust a train that fits with little room.

Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it with your gear list: toothset find -g GEARS --profile vevor-7x14 --fit -t 1.25mm

leadscrew: 2 mm
module: 1
axle-gear: 54
centres: 165 mm
studs: 2
stud-reach: 0 to 131.5 mm  ; no least stated
shaft: 23 mm
clearance: 1 mm
posts: one slot
obstacle: 0 165 50 mm planes 2  ; the spindle's body beside the third gear
