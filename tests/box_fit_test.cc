// fit of a train on a gearbox lathe whose profile gives the banjo too,
// without --levers: what the train cuts through each lever position, the
// banjo's checks beside it; with the levers, the cut there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/box_lathe.h"
#include "tests/program_runner.h"

namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

using testing_support::kBoxLatheBanjo;
using testing_support::kBoxLatheGears;

// Four entries of the 14x40's plate on the banjo of known figures.
const std::string kProfile = std::string(kBoxLatheBanjo) +
                             "gearbox: P-X A-D 3 tpi\ngearbox: Q-X A-D 4 tpi\n"
                             "gearbox: Q-X A-C 16 tpi\ngearbox: R-X B-C 40 tpi\n";

// One run of the program and what it must give back. The texts are pointers to string literals,
// which last as long as the program, so copies of a case stay valid however the test framework
// passes them about.
struct box_fit_case {
  // Becomes the last part of the test's name through the lambda at the end of the suite.
  // GoogleTest takes only letters, digits and underscores there, and no name twice, so a new case
  // needs a CamelCase name of its own.
  const char* name;
  // The command first, then its options, without -g, which the test body adds for each case. The
  // profile must be named box.profile, as that is the name the body writes it under.
  std::vector<std::string> args;
  // The whole console text, compared character for character, so column padding counts. The check
  // table is as wide as its longest subject: the "gear" row of the first case, "30 on the axle /
  // 60 on the leadscrew", pushes the value column further right than in the other three, and a
  // change to one row may mean padding them all anew.
  const char* out;
  // The expected exit status. It is 0 even where no lever position cuts the wanted thread: in
  // these cases a thread 20 % off is reported in the table and is not a failure, as the train
  // itself fits the banjo.
  int status;
};

// The fixture holds nothing: each case makes its own directory and files in the test body, so
// cases can run in any order or alone.
class BoxFit : public testing::TestWithParam<box_fit_case> {};

// Writes the gear list and the profile into a fresh directory, runs the program on them with the
// case's arguments, and compares all that comes back. The gears and the profile are the same for
// every case, so a difference in the output comes from the arguments alone.
TEST_P(BoxFit, SaysWhatTheTrainCutsThroughTheBox) {
  const box_fit_case& c = GetParam();
  temp_dir dir;
  dir.write("lathe.gears", kBoxLatheGears);
  dir.write("box.profile", kProfile);
  // A copy, since the parameter is const and -g has yet to be added.
  std::vector<std::string> args = c.args;
  // Added at the end, so that "fit" stays the first argument. The file name must match the one
  // written above.
  args.insert(args.end(), {"-g", "lathe.gears"});
  const run_result r = run_toothset_with(dir, args);
  // EXPECT and not ASSERT, so that a failing run shows its console text, its error text and its
  // status together; an error message often explains a console text that came out empty.
  EXPECT_EQ(r.console, c.out);
  // A run that succeeds must also be silent on standard error, so a stray warning fails the case
  // even when the table is right.
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, c.status);
}

// The tables can be checked by hand. With 30:127/120:60 both stud gears only pass the motion on,
// so the ratio is 30/60 = 0.5 and the plate's threads come out unchanged. With 30:127-120:60 it is
// 30/127 x 120/60 = 0.47244, which scales each thread's pitch by 120/127: 16 tpi, 1.5875 mm,
// becomes exactly 1.5 mm, and the other three become 8, 6 and 0.6 mm. Against 1.25 mm the nearest
// is still 1.5, hence +20 %. The room told last is the smallest margin in the table, 78.5 - 70.0 =
// 8.5 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxFit,
    testing::Values(
        // Every position's cut, no thread asked: the standard gears cut the
        // plate's own threads.
        box_fit_case{
            "EachPositionWithoutTheLevers",
            {"fit", "--profile", "box.profile", "30:127:60"},
            "train:      30:127/120:60\n"
            "gears:      A 30  idler 127  idle 120  D 60\n"
            "ratio:      0.5\n"
            "leadscrew:  4 tpi\n"
            "stud 1:     x -61.1 mm, y 70.8 mm\n"
            "\n"
            "levers     cuts\n"
            "P-X A-D   3 tpi\n"
            "Q-X A-D   4 tpi\n"
            "Q-X A-C  16 tpi\n"
            "R-X B-C  40 tpi\n"
            "\n"
            "check  subject                               value          limit  unit   result\n"
            "meets  stud 1                                120.0  15.0 to 172.0  mm     ok\n"
            "studs  studs                                     1      at most 2  studs  ok\n"
            "cover  127 on stud 1                           127    at most 127  teeth  ok\n"
            "bore   30 on the axle                         27.5  at least 16.0  mm     ok\n"
            "reach  stud 1                                 93.5  30.0 to 200.0  mm     ok\n"
            "shaft  30 on the axle / the leadscrew        120.0  at least 23.0  mm     ok\n"
            "shaft  120 on stud 1 / the axle               78.5  at least 70.0  mm     ok\n"
            "shaft  120 on stud 1 / the leadscrew          93.5  at least 68.0  mm     ok\n"
            "shaft  60 on the leadscrew / the axle        120.0  at least 40.0  mm     ok\n"
            "gear   30 on the axle / 60 on the leadscrew  120.0  at least 48.0  mm     ok\n"
            "\n"
            "It fits, with 8.5 mm of room.\n",
            0},
        // Metric through the compound: the one position that cuts 1.5 mm.
        box_fit_case{"ThePositionsThatCutTheThread",
                     {"fit", "--profile", "box.profile", "30:127-120:60", "-t", "1.5mm"},
                     "train:      30:127-120:60\n"
                     "gears:      A 30  B 127  C 120  D 60\n"
                     "ratio:      0.4724409449\n"
                     "leadscrew:  4 tpi\n"
                     "thread:     1.5 mm\n"
                     "stud 1:     x -58.9 mm, y 68.1 mm\n"
                     "\n"
                     "levers     cuts  error\n"
                     "Q-X A-C  1.5 mm  exact\n"
                     "\n"
                     "check  subject                         value          limit  unit   result\n"
                     "meets  stud 1                          120.0  11.5 to 168.5  mm     ok\n"
                     "studs  studs                               1      at most 2  studs  ok\n"
                     "cover  127 on stud 1                     127    at most 127  teeth  ok\n"
                     "bore   30 on the axle                   27.5  at least 16.0  mm     ok\n"
                     "reach  stud 1                           90.0  30.0 to 200.0  mm     ok\n"
                     "shaft  30 on the axle / the leadscrew  120.0  at least 23.0  mm     ok\n"
                     "shaft  127 on stud 1 / the leadscrew    90.0  at least 71.5  mm     ok\n"
                     "shaft  120 on stud 1 / the axle         78.5  at least 70.0  mm     ok\n"
                     "shaft  60 on the leadscrew / the axle  120.0  at least 40.0  mm     ok\n"
                     "\n"
                     "It fits, with 8.5 mm of room.\n",
                     0},
        // No position cuts 1.25 mm: the nearest, with its error.
        box_fit_case{"TheNearestWhereNoneCutsIt",
                     {"fit", "--profile", "box.profile", "30:127-120:60", "-t", "1.25mm"},
                     "train:      30:127-120:60\n"
                     "gears:      A 30  B 127  C 120  D 60\n"
                     "ratio:      0.4724409449\n"
                     "leadscrew:  4 tpi\n"
                     "thread:     1.25 mm\n"
                     "stud 1:     x -58.9 mm, y 68.1 mm\n"
                     "\n"
                     "levers     cuts  error\n"
                     "Q-X A-C  1.5 mm  +20 %\n"
                     "\n"
                     "check  subject                         value          limit  unit   result\n"
                     "meets  stud 1                          120.0  11.5 to 168.5  mm     ok\n"
                     "studs  studs                               1      at most 2  studs  ok\n"
                     "cover  127 on stud 1                     127    at most 127  teeth  ok\n"
                     "bore   30 on the axle                   27.5  at least 16.0  mm     ok\n"
                     "reach  stud 1                           90.0  30.0 to 200.0  mm     ok\n"
                     "shaft  30 on the axle / the leadscrew  120.0  at least 23.0  mm     ok\n"
                     "shaft  127 on stud 1 / the leadscrew    90.0  at least 71.5  mm     ok\n"
                     "shaft  120 on stud 1 / the axle         78.5  at least 70.0  mm     ok\n"
                     "shaft  60 on the leadscrew / the axle  120.0  at least 40.0  mm     ok\n"
                     "\n"
                     "It fits, with 8.5 mm of room.\n",
                     0},
        // The levers given: what the train cuts there, as before.
        box_fit_case{"TheLeversGiven",
                     {"fit", "--profile", "box.profile", "30:127-120:60", "--levers", "Q-X A-C",
                      "-t", "1.5mm"},
                     "train:      30:127-120:60\n"
                     "levers:     Q-X A-C\n"
                     "gears:      A 30  B 127  C 120  D 60\n"
                     "ratio:      0.4724409449\n"
                     "cuts:       1.5 mm (leadscrew 4 tpi)\n"
                     "error:      exact of 1.5 mm\n"
                     "stud 1:     x -58.9 mm, y 68.1 mm\n"
                     "\n"
                     "check  subject                         value          limit  unit   result\n"
                     "meets  stud 1                          120.0  11.5 to 168.5  mm     ok\n"
                     "studs  studs                               1      at most 2  studs  ok\n"
                     "cover  127 on stud 1                     127    at most 127  teeth  ok\n"
                     "bore   30 on the axle                   27.5  at least 16.0  mm     ok\n"
                     "reach  stud 1                           90.0  30.0 to 200.0  mm     ok\n"
                     "shaft  30 on the axle / the leadscrew  120.0  at least 23.0  mm     ok\n"
                     "shaft  127 on stud 1 / the leadscrew    90.0  at least 71.5  mm     ok\n"
                     "shaft  120 on stud 1 / the axle         78.5  at least 70.0  mm     ok\n"
                     "shaft  60 on the leadscrew / the axle  120.0  at least 40.0  mm     ok\n"
                     "\n"
                     "It fits, with 8.5 mm of room.\n",
                     0}),
    [](const testing::TestParamInfo<box_fit_case>& c) { return std::string(c.param.name); });

}  // namespace
