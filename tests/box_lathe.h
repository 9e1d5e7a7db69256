// The 14x40 gearbox lathe as the tests of a box lathe's trains take it:
// its change gears, and a banjo of known figures to fit them on.
#ifndef TOOTHSET_TESTS_BOX_LATHE_H_
#define TOOTHSET_TESTS_BOX_LATHE_H_

namespace testing_support {

/// The 14x40's change gears with its 127/120 compound, as a gear list.
inline constexpr const char* kBoxLatheGears = "30\n60\n65\n57\n69\n127/120\n";

/// A banjo of two studs whose figures are known, with the 14x40's 4 TPI
/// leadscrew and standard gears: the lines before its plate's entries.
inline constexpr const char* kBoxLatheBanjo =
    "module: 1\ncentres: 120 mm\nstuds: 2\nstud-reach: 30 to 200 mm\nshaft: 12 mm\n"
    "axle-shaft: 16 mm\nclearance: 1 mm\nlargest-gear: 127\nleadscrew: 4 tpi\n"
    "standard-gears: 30:127:60\n";

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_BOX_LATHE_H_
