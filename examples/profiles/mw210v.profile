An MW210V-class lathe: a fixed 56 on the spindle and a banjo of two posts.

Where these figures come from: a public change gear calculator written
for this lathe states them in its code: module 1; a fixed spindle gear of
56 teeth; the edge of the spindle gear at least 115 mm from the leadscrew,
so about 115 + 56 / 2 = 143 mm between their centres; the posts at most
135 mm from the leadscrew; the spindle 56 mm and the leadscrew 23 mm
across (axle-shaft: stands for the spindle's body behind its gear, which
every gear must clear, and is drawn as a shaft); no gap between the tips
of two gears; a 2 mm leadscrew. The posts' own shafts it does not state:
16 mm is taken. It holds the gear that meets the spindle gear to 33 teeth
or more, for the belt pulley behind it: here a 73 mm pulley behind the
gears, which the post beside the spindle gear must clear with its 16 mm
shaft, as a gear of 33 teeth puts it. Both posts stand in one slot. Machines of one name differ: measure
your own before you trust a train that fits with little room.

Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it with your gear list: toothset find -g GEARS --profile mw210v --fit -t 1.25mm

leadscrew: 2 mm
module: 1
axle-gear: 56
centres: 143 mm
studs: 2
stud-reach: 0 to 135 mm    ; no least stated
axle-shaft: 56 mm
leadscrew-shaft: 23 mm
stud-shaft: 16 mm          ; not stated
clearance: 0 mm
posts: one slot
obstacle: 0 143 73 mm behind  ; the belt pulley behind the spindle gear
