// A compound part standing as an idler by one gear: its other gear stands
// idle on the same stud in the plane beside, and takes its room there, so
// fit refuses a train whose idle gear fouls a gear of its plane, names it,
// counts it under the gear cover, and draw outlines it dashed.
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

// The 14x40's box on the banjo of known figures.
const std::string kBanjo = std::string(kBoxLatheBanjo) + "gearbox: Q-X A-C 16 tpi\n";

struct idler_case {
  const char* name;
  std::vector<std::string> args;
  const char* out;
  int status;
};

class CompoundIdler : public testing::TestWithParam<idler_case> {};

TEST_P(CompoundIdler, TheIdleGearTakesItsRoom) {
  const idler_case& c = GetParam();
  temp_dir dir;
  dir.write("lathe.gears", kBoxLatheGears);
  dir.write("banjo.profile", kBanjo);
  // A 40/127 part idling by its 40 under a cover of 100 teeth.
  dir.write("small.gears", "30\n60\n40/127\n");
  std::string cover = kBanjo;
  cover.replace(cover.find("largest-gear: 127"), 17, "largest-gear: 100");
  dir.write("cover.profile", cover);
  std::vector<std::string> args = c.args;
  if (args.back() != "small.gears") args.insert(args.end(), {"-g", "lathe.gears"});
  const run_result r = run_toothset_with(dir, args);
  EXPECT_EQ(r.console, c.out);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompoundIdler,
    testing::Values(
        // The standard gears: the 120 idles in plane 2, clear of the axle
        // and the leadscrew.
        idler_case{"ClearsOnOneStud",
                   {"fit", "--profile", "banjo.profile", "30:127:60", "--levers", "Q-X A-C"},
                   "train:      30:127/120:60\n"
                   "levers:     Q-X A-C\n"
                   "gears:      A 30  idler 127  idle 120  D 60\n"
                   "ratio:      0.5\n"
                   "cuts:       16 tpi = 1.5875 mm (leadscrew 4 tpi)\n"
                   "stud 1:     x -61.1 mm, y 70.8 mm\n"
                   "\n"
                   "check  subject                               value          limit  unit   "
                   "result\n"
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
        // The 120 idles in plane 2 beside the 65 on stud 2, the studs
        // (127 + 57) / 2 = 92 mm apart: 61 + 33.5 + 1 = 95.5 needed.
        idler_case{"FoulsAGearOfItsPlane",
                   {"fit", "--profile", "banjo.profile", "30:127:57-65:69"},
                   "train:      30:127/120:57-65:69\n"
                   "gears:      A 30  idler 127  idle 120  B 57  C 65  D 69\n"
                   "ratio:      0.4958047292\n"
                   "leadscrew:  4 tpi\n"
                   "stud 1:     x 78.4 mm, y 115.2 mm\n"
                   "stud 2:     x 0.0 mm, y 67.0 mm\n"
                   "\n"
                   "levers           cuts\n"
                   "Q-X A-C  16.13538 tpi\n"
                   "\n"
                   "check  subject                              value          limit  unit   "
                   "result\n"
                   "meets  studs 1 and 2                        120.0   0.0 to 237.5  mm     ok\n"
                   "studs  studs                                    2      at most 2  studs  ok\n"
                   "cover  127 on stud 1                          127    at most 127  teeth  ok\n"
                   "bore   30 on the axle                        27.5  at least 16.0  mm     ok\n"
                   "reach  stud 1                               139.3  30.0 to 200.0  mm     ok\n"
                   "reach  stud 2                                67.0  30.0 to 200.0  mm     ok\n"
                   "shaft  30 on the axle / stud 2               53.0  at least 23.0  mm     ok\n"
                   "shaft  30 on the axle / the leadscrew       120.0  at least 23.0  mm     ok\n"
                   "shaft  127 on stud 1 / the leadscrew        139.3  at least 71.5  mm     ok\n"
                   "shaft  120 on stud 1 / the axle              78.5  at least 70.0  mm     ok\n"
                   "shaft  120 on stud 1 / stud 2                92.0  at least 68.0  mm     ok\n"
                   "shaft  120 on stud 1 / the leadscrew        139.3  at least 68.0  mm     ok\n"
                   "shaft  57 on stud 2 / the axle               53.0  at least 38.5  mm     ok\n"
                   "shaft  57 on stud 2 / the leadscrew          67.0  at least 36.5  mm     ok\n"
                   "shaft  65 on stud 2 / the axle               53.0  at least 42.5  mm     ok\n"
                   "shaft  65 on stud 2 / stud 1                 92.0  at least 40.5  mm     ok\n"
                   "shaft  69 on the leadscrew / the axle       120.0  at least 44.5  mm     ok\n"
                   "shaft  69 on the leadscrew / stud 1         139.3  at least 42.5  mm     ok\n"
                   "gear   30 on the axle / 57 on stud 2         53.0  at least 46.5  mm     ok\n"
                   "gear   120 on stud 1 / 65 on stud 2          92.0  at least 95.5  mm     120 "
                   "on stud 1 fouls 65 on stud 2: 92.0 mm between centres, needs 95.5\n"
                   "gear   120 on stud 1 / 69 on the leadscrew  139.3  at least 97.5  mm     ok\n"
                   "\n"
                   "It does not fit.\n",
                   3},
        // The idle 127 counts under the cover, and the stud's load is
        // named by its idler alone.
        idler_case{"CountsUnderTheCover",
                   {"fit", "--profile", "cover.profile", "30:40:60", "-g", "small.gears"},
                   "train:      30:40/127:60\n"
                   "gears:      A 30  idler 40  idle 127  D 60\n"
                   "ratio:      0.5\n"
                   "leadscrew:  4 tpi\n"
                   "stud 1:     x 0.0 mm, y 50.0 mm\n"
                   "\n"
                   "levers     cuts\n"
                   "Q-X A-C  16 tpi\n"
                   "\n"
                   "check  subject         value          limit  unit   result\n"
                   "meets  stud 1          120.0   15.0 to 85.0  mm     30 and 60 cannot both "
                   "mesh 40 on stud 1: the gears reach 85.0 mm; the axle is 120.0 mm from the "
                   "leadscrew\n"
                   "studs  studs               1      at most 2  studs  ok\n"
                   "cover  127 on stud 1     127    at most 100  teeth  127 on stud 1: more teeth "
                   "than the gear cover takes, 127, at most 100\n"
                   "bore   30 on the axle   27.5  at least 16.0  mm     ok\n"
                   "\n"
                   "It does not fit.\n",
                   3}),
    [](const testing::TestParamInfo<idler_case>& i) { return std::string(i.param.name); });

// draw outlines the idle gear dashed, labels it by its stud, and says so
// in the legend.
TEST(CompoundIdlerDraw, TheIdleGearIsDrawnDashed) {
  temp_dir dir;
  dir.write("lathe.gears", kBoxLatheGears);
  dir.write("banjo.profile", kBanjo);
  const run_result r = run_toothset_with(
      dir, {"draw", "--profile", "banjo.profile", "30:127:60", "-g", "lathe.gears", "-o", "t.svg"});
  EXPECT_EQ(r.status, 0);
  const std::string svg = dir.read("t.svg");
  const std::size_t gear = svg.find("id=\"train-gear-i\"");
  ASSERT_NE(gear, std::string::npos);
  EXPECT_NE(svg.substr(gear, svg.find("/>", gear) - gear).find("stroke-dasharray=\"3 1.5\""),
            std::string::npos);
  EXPECT_NE(svg.find(">idle 120<"), std::string::npos);
  EXPECT_NE(svg.find(">dashed: idle 120, fixed to its idler<"), std::string::npos);
}

// find --fit writes the idler with its idle partner and counts the
// partner's room (8.5 mm, the 120 against the axle; 56.5 without it), and
// fit reads what find wrote back to the same gears.
TEST(CompoundIdlerWritten, FindWritesWhatFitReadsBack) {
  temp_dir dir;
  dir.write("lathe.gears", kBoxLatheGears);
  dir.write("banjo.profile", kBanjo + "gearbox: R-X B-D 10 tpi\n");
  const run_result found =
      run_toothset_with(dir, {"find", "--profile", "banjo.profile", "-t", "11.5tpi", "-n", "1",
                              "--fit", "-g", "lathe.gears"});
  EXPECT_EQ(found.console,
            "target:     thread 11.5 tpi\n"
            "leadscrew:  4 tpi\n"
            "gears:      7, trains of 1 to 2 pairs, only those that fit\n"
            "gearbox:    2 lever positions, standard gears 30:127:60\n"
            "\n"
            "rank  train          box       A  B  C   D  idler         ratio     pitch  error  fits"
            "    room\n"
            "   1  30:127/120:69  R-X B-D  30        69    127  0.4347826087  11.5 tpi  exact  yes"
            "   8.5 mm\n");
  EXPECT_EQ(found.status, 0);
  const run_result fitted =
      run_toothset_with(dir, {"fit", "--profile", "banjo.profile", "30:127/120:69", "--levers",
                              "R-X B-D", "-g", "lathe.gears"});
  EXPECT_EQ(fitted.status, 0);
  EXPECT_EQ(fitted.console.substr(0, fitted.console.find("ratio:")),
            "train:      30:127/120:69\n"
            "levers:     R-X B-D\n"
            "gears:      A 30  idler 127  idle 120  D 69\n");
  EXPECT_NE(fitted.console.find("It fits, with 8.5 mm of room.\n"), std::string::npos);
  // Written without its idle gear, the part's idler takes it from the list.
  const run_result bare = run_toothset_with(
      dir, {"fit", "--profile", "banjo.profile", "30:127:69", "-g", "lathe.gears"});
  EXPECT_EQ(bare.console.substr(0, bare.console.find("ratio:")),
            "train:      30:127/120:69\n"
            "gears:      A 30  idler 127  idle 120  D 69\n");
  // A pair the list holds no part for.
  const run_result unknown = run_toothset_with(
      dir, {"fit", "--profile", "banjo.profile", "30:57/65:69", "-g", "lathe.gears"});
  EXPECT_EQ(unknown.errors,
            "toothset: train \"30:57/65:69\": the gear list has no 57/65 part for 57 to stand "
            "as an idler with 65 idle beside it\nTry 'toothset fit --help'.\n");
  EXPECT_EQ(unknown.status, 2);
}

}  // namespace

// The idler with the most room is a part's gear whose partner fouls: the
// 100 of 100/127 reaches (10 mm of room, alone) but its idle 127 fouls the
// axle's shaft, and the 127 itself stands beyond the stud's reach. The
// search tries the next idler, the loose 80, rather than dropping 30:60
// or offering the 100 as if its partner were not there.
TEST(CompoundIdlerChosen, APartnerThatFoulsPassesToTheNextIdler) {
  temp_dir dir;
  dir.write("lathe.gears", "30\n60\n80\n100/127\n");
  dir.write("short.gears", "30\n57\n60\n80\n100/127\n");
  dir.write("banjo.profile",
            "module: 1\ncentres: 120 mm\nstuds: 1\nstud-reach: 30 to 90 mm\nshaft: 12 mm\n"
            "axle-shaft: 16 mm\nclearance: 1 mm\nlargest-gear: 127\nleadscrew: 4 tpi\n");
  const std::vector<std::string> on = {"--profile", "banjo.profile", "-g", "lathe.gears"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), on.begin(), on.end());
    return run_toothset_with(dir, args);
  };
  const run_result found = run({"find", "-t", "8tpi", "-n", "1", "--fit"});
  EXPECT_EQ(found.console,
            "target:     thread 8 tpi\n"
            "leadscrew:  4 tpi\n"
            "ratio:      1/2 = 0.5\n"
            "gears:      5, trains of 1 to 2 pairs, only those that fit\n"
            "\n"
            "rank  train      A  B  C   D  idler  ratio  pitch  error  fits    room\n"
            "   1  30:80:60  30        60     80    0.5  8 tpi  exact  yes   5.0 mm\n");
  EXPECT_EQ(found.errors, "");
  EXPECT_EQ(found.status, 0);
  const run_result chart = run({"chart", "--threads", "8tpi", "--fit"});
  EXPECT_NE(chart.console.find("threads  8tpi    8 tpi    30      80         60  exact  yes     "
                               "5.0 mm\n"),
            std::string::npos)
      << chart.console;
  EXPECT_EQ(chart.status, 0);
  // fit takes the idler find takes for a train written without one.
  const run_result bare = run({"fit", "30:60"});
  EXPECT_EQ(bare.console.substr(0, bare.console.find("ratio:")),
            "train:      30:80:60 (30:60 as it goes on)\n"
            "gears:      A 30  idler 80  D 60\n");
  EXPECT_NE(bare.console.find("It fits, with 5.0 mm of room.\n"), std::string::npos);
  EXPECT_EQ(bare.status, 0);
  // An idler too small to reach: the list's idler that takes it is the 80.
  const run_result hint = run_toothset_with(
      dir, {"fit", "--profile", "banjo.profile", "-g", "short.gears", "30:57:60"});
  EXPECT_NE(hint.console.find("It does not fit.\n"
                              "With an idler of the list it goes on: 30:80:60 fits, with 5.0 mm "
                              "of room.\n"),
            std::string::npos)
      << hint.console;
  EXPECT_EQ(hint.status, 3);
}

// With no loose idler, the train that would come first is named as it
// comes nearest with the part's partner in place (the 127 as idler, short
// of reach), not with the 100 as if alone, which fits and so gave no reason.
TEST(CompoundIdlerChosen, TheNearestTrainStandsWithItsPartner) {
  temp_dir dir;
  dir.write("lathe.gears", "30\n60\n100/127\n");
  dir.write("banjo.profile",
            "module: 1\ncentres: 120 mm\nstuds: 1\nstud-reach: 30 to 90 mm\nshaft: 12 mm\n"
            "axle-shaft: 16 mm\nclearance: 1 mm\nlargest-gear: 127\nleadscrew: 4 tpi\n");
  const run_result r =
      run_toothset_with(dir, {"find", "--profile", "banjo.profile", "-g", "lathe.gears", "-t",
                              "8tpi", "-n", "1", "--fit", "-a", "0.1"});
  EXPECT_EQ(r.console,
            "target:     thread 8 tpi\n"
            "leadscrew:  4 tpi\n"
            "ratio:      1/2 = 0.5\n"
            "gears:      4, trains of 1 to 2 pairs, only those that fit\n"
            "accuracy:   0.1 %\n"
            "\n"
            "No train is within 0.1 %; the nearest:\n"
            "\n"
            "rank  train           A    B    C   D         ratio      pitch     error  fits    "
            "room\n"
            "   1  30:127-100:60  30  127  100  60  0.3937007874  10.16 tpi  -21.26 %  yes   "
            "8.5 mm\n"
            "\n"
            "30:127/100:60 (exact) would come first, but does not fit:\n"
            "stud 1 out of reach by 3.5 mm: 93.5 mm from the leadscrew, at most 90.0.\n");
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 0);
}
