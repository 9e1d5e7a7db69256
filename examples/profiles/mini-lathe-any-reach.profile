A 7x12 mini lathe with one stud and no limit on its reach.

Where these figures come from: a public change gear calculator written
for mini lathes states them in its code (module 1, 82 mm from the driving
axle to the leadscrew, one stud, an axle 8 mm in radius) and sets no limit
on how near or how far the stud stands. The leadscrew's and the stud's
shafts it does not state: they are taken as the mini lathe's 12 mm with
its nut. Machines of one name differ: measure your own, and the slot of
your banjo, before you trust a train that fits with little room.

Which train cuts a right-hand thread on it, and whether a reverse lever
turns the leadscrew round, its figures do not say, so this profile
gives no right-hand: line and the trains' meshes are counted; add your
lathe's own.

Use it with: toothset find -g mini-lathe.gears --profile mini-lathe-any-reach --fit -t 1mm

leadscrew: 16 tpi
module: 1
centres: 82 mm
studs: 1
stud-reach: 0 to 500 mm    ; no limit stated
shaft: 12 mm               ; not stated
axle-shaft: 16 mm
