// toothset fit, draw, --profile and --fit as a user runs them: the program
// in a fresh directory with its own gear list, its output compared whole,
// the picture read back and held against the layout.
#include "frontend/commands/fit_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/lathe/train_layout.h"
#include "tests/layout_fixture.h"
#include "tests/program_runner.h"
#include "tests/xml_check.h"

namespace frontend {
namespace {

using testing_support::element_by_id;
using testing_support::read_xml;
using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;
using testing_support::xml_document;
using testing_support::xml_element;

// The 7x12 mini lathe's stock gears with its profile lines.
const char* const kMiniLathe =
    "A 7x12 mini lathe\n"
    "leadscrew: 16 tpi\n"
    "module: 1\n"
    "centres: 82 mm\n"
    "stud-reach: 44 to 110 mm\n"
    "shaft: 12 mm\n"
    "axle-shaft: 16 mm\n"
    "STARTOFDATA\n"
    "20\n20\n30\n35\n40\n40\n45\n50\n55\n57\n60\n65\n80\n80\n"
    "ENDOFDATA\n";

run_result run(const std::vector<std::string>& args, const std::string& gears = kMiniLathe) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears);
  return run_toothset_with(dir, args);
}

TEST(FitCommand, ChecksOneArrangementAndSaysWhetherItFits) {
  run_result r = run({"fit", "20:50-40:60", "-t", "1.25mm"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "train:      20:50-40:60\n"
            "gears:      A 20  B 50  C 40  D 60\n"
            "ratio:      0.2666666667\n"
            "cuts:       0.4233333 mm (leadscrew 16 tpi)\n"
            "error:      -66.13 % of 1.25 mm\n"
            "stud 1:     x -11.0 mm, y 48.8 mm\n"
            "\n"
            "check  subject                         value          limit  unit   result\n"
            "meets  stud 1                           82.0   15.0 to 85.0  mm     ok\n"
            "studs  studs                               1      at most 1  studs  ok\n"
            "bore   20 on the axle                   17.5  at least 16.0  mm     ok\n"
            "reach  stud 1                           50.0  44.0 to 110.0  mm     ok\n"
            "shaft  20 on the axle / the leadscrew   82.0  at least 18.0  mm     ok\n"
            "shaft  50 on stud 1 / the leadscrew     50.0  at least 33.0  mm     ok\n"
            "shaft  40 on stud 1 / the axle          35.0  at least 30.0  mm     ok\n"
            "shaft  60 on the leadscrew / the axle   82.0  at least 40.0  mm     ok\n"
            "\n"
            "It fits, with 3.0 mm of room.\n");

  // Too little reach: A+B+C+D under 164 teeth cannot span the centres.
  r = run({"fit", "20:20-30:80"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.console.find("cannot mesh both 20 on the axle and 80 on the leadscrew"),
            std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find("It does not fit.\n"), std::string::npos);

  // A 1-pair train written without its idler takes the one find gives it.
  r = run({"fit", "40:40"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.substr(0, r.console.find('\n')), "train:      40:80:40 (40:40 as it goes on)")
      << r.console;

  r = run({"fit", "20:50-40:60", "--csv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.substr(0, r.console.find('\n')), "check,subject,value,min,max,unit,ok");
  EXPECT_NE(r.console.find("\nshaft,\"50 on stud 1 / the leadscrew\",50,33,,mm,yes\n"),
            std::string::npos)
      << r.console;
}

// The bench lathe's figures and some of its gears.
const char* const kBenchLathe =
    "leadscrew: 8 tpi\nmodule: 1\ncentres: 115 mm\nstuds: 2\nstud-reach: 45 to 150 mm\n"
    "banjo-angle: -30 to 120\nshaft: 16 mm\naxle-shaft: 20 mm\nclearance: 1 mm\n"
    "STARTOFDATA\n30\n48\n60\n68\n72\n90\n";

// Gears that do not span the axle and the leadscrew: fit names an idler of
// the list that does, with its train as fit takes it, where one does; a
// fault of another kind, or a 2-pair train on one stud, gets none.
TEST(FitCommand, GearsThatFallShortAreToldTheIdlerThatSpansThem) {
  const struct {
    std::vector<std::string> args;
    std::string gears;
    std::string says;
  } cases[] = {
      {{"fit", "30:20:80"},
       kMiniLathe,
       "It does not fit.\nWith an idler of the list it goes on: 30:57:80 fits, with 24.0 mm of "
       "room.\n"},
      {{"fit", "66:50-35:75"},
       std::string(kBenchLathe, std::strstr(kBenchLathe, "STARTOFDATA")) +
           "STARTOFDATA\n30\n35\n50\n66\n75\n100\n",
       "It does not fit.\nWith an idler of the list it goes on: 66:50-35:100:75 fits, with 28.5 mm "
       "of "
       "room.\n"},
      {{"fit", "20:20-30:80"}, kMiniLathe, "It does not fit.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const run_result r = run(c.args, c.gears);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.console.substr(r.console.find("\n\nIt") + 2), c.says);
    // The train it names is one fit takes, and it fits.
    const std::size_t named = c.says.find("on: ");
    if (named == std::string::npos) continue;
    const std::string train = c.says.substr(named + 4, c.says.find(" fits") - named - 4);
    EXPECT_EQ(run({"fit", train}, c.gears).status, 0) << train;
  }
}

TEST(FitCommand, AChainStretchedStraightLeavesNoRoom) {
  // 68:60 and 30:72 span 64 + 51 = 115 mm, the centres exactly: the stud
  // stands on the line between them, and the centres could not be a hair
  // farther apart.
  run_result r = run({"fit", "68:60-30:72"}, kBenchLathe);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.console.find("\nmeets  stud 1                          115.0   13.0 to 115.0  mm  "),
            std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find("\nIt fits, with 0.0 mm of room.\n"), std::string::npos) << r.console;

  // Of equal error and pairs the train of more room ranks first:
  // 68:48-30:90 has 3.0 mm, either arrangement of 68:60-30:72 none; and the
  // stud on the centre line stands at x 0, not -0.
  r = run({"find", "-t", "1.5mm", "--fit", "--csv", "-n", "2"}, kBenchLathe);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            "rank,pairs,drivers,driven,train,ratio,pitch,error_percent,idler,layout,studs,room_mm\n"
            "1,2,\"30 68\",\"48 90\",30:90-68:48,0.4722222222222222,1.4993055555555554,"
            "-0.046296296296296294,,\"A, B-C, D\",\"-13.217304776604626 56.47391304347826\",3\n"
            "2,2,\"30 68\",\"60 72\",30:72-68:60,0.4722222222222222,1.4993055555555554,"
            "-0.046296296296296294,,\"A, B-C, D\",\"0 64\",0\n");
}

TEST(FitCommand, EachCheckHasItsUnitAndItsWholeRange) {
  const run_result r = run({"fit", "68:48-30:90", "--csv"}, kBenchLathe);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            "check,subject,value,min,max,unit,ok\n"
            "meets,\"stud 1\",115,2,118,mm,yes\n"
            "studs,studs,1,,2,studs,yes\n"
            "bore,\"30 on stud 1\",27.5,16,,mm,yes\n"
            "reach,\"stud 1\",60,45,150,mm,yes\n"
            "angle,\"stud 1\",12.725973432924368,-30,120,degrees,yes\n"
            "shaft,\"68 on the axle / the leadscrew\",115,44,,mm,yes\n"
            "shaft,\"48 on stud 1 / the leadscrew\",60,34,,mm,yes\n"
            "shaft,\"30 on stud 1 / the axle\",58,27,,mm,yes\n"
            "shaft,\"90 on the leadscrew / the axle\",115,57,,mm,yes\n");
}

TEST(FitCommand, UsageErrorsNameWhatIsWrong) {
  struct bad_case {
    std::vector<std::string> args;
    std::string gears;
    std::string err;
    int status;
  };
  const std::string no_profile = "STARTOFDATA\n20\n40\n60\n";
  const std::string two_studs =
      "module: 1\ncentres: 150 mm\nstuds: 2\nstud-reach: 20 to 200 mm\nshaft: 10 mm\n"
      "STARTOFDATA\n";
  const bad_case cases[] = {
      {{"fit"}, kMiniLathe, "toothset: fit needs a train such as 30:60-68:72\n", 2},
      {{"fit", "30:60-68"},
       kMiniLathe,
       "toothset: train \"30:60-68\": not a train such as 30:60-68:72 (one gear on the axle and "
       "one on the leadscrew)\n",
       2},
      {{"fit", "20:50-40:127"},
       kMiniLathe,
       "toothset: train \"20:50-40:127\": the gear list holds no 127\n",
       2},
      {{"fit", "127:60-30:80"},
       kMiniLathe,
       "toothset: train \"127:60-30:80\": the gear list holds no 127\n",
       2},
      {{"fit", "20:60-60:127"},
       kMiniLathe,
       "toothset: train \"20:60-60:127\": the gear list holds one 60 where the train takes two, "
       "and no 127\n",
       2},
      // Every idler is counted, the second too, whichever form writes it.
      {{"fit", "40-30-30-40"},
       two_studs + "40\n40\n30\n",
       "toothset: train \"40-30-30-40\": the gear list holds one 30 where the train takes two\n",
       2},
      {{"fit", "40:30:99:40"},
       two_studs + "40\n40\n30\n",
       "toothset: train \"40:30:99:40\": the gear list holds no 99\n",
       2},
      {{"fit", "56:60:40-24:48"},
       two_studs + "56\n40\n24\n48\n",
       "toothset: train \"56:60:40-24:48\": the gear list holds no 60\n",
       2},
      {{"fit", "20:30-35:40-45:50-55:60"},
       kMiniLathe,
       "toothset: train \"20:30-35:40-45:50-55:60\": a train on the lathe has at most 3 pairs\n",
       2},
      {{"fit", "20:40"},
       no_profile,
       "toothset: fit: no lathe profile; give --profile FILE or profile lines such as \"module: "
       "1\" before STARTOFDATA in \"TOOTHSET.DAT\"\n",
       2},
      {{"find", "-t", "1mm", "-l", "8tpi", "--fit"},
       no_profile,
       "toothset: --fit: no lathe profile; give --profile FILE or profile lines such as "
       "\"module: 1\" before STARTOFDATA in \"TOOTHSET.DAT\"\n",
       2},
      {{"fit", "20:40", "--profile", "MISSING"},
       no_profile,
       "toothset: cannot read the profile \"MISSING\": No such file or directory; "
       "'toothset profiles' lists the lathes known by name\n",
       1},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
    const run_result r = run(c.args, c.gears);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.errors.substr(0, r.errors.find('\n') + 1), c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// A 1-pair train with no gear left to be its idler cannot be put on: it
// does not fit (exit 3), which is no mistake of the command line.
TEST(FitCommand, NoGearLeftForTheIdlerDoesNotFit) {
  const std::string gears =
      "module: 1\ncentres: 82 mm\nstud-reach: 30 to 110 mm\nshaft: 12 mm\n"
      "STARTOFDATA\n40\n60\n";
  run_result r = run({"fit", "40:60"}, gears);
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors,
            "toothset: train \"40:60\" does not fit: no gear of the list is left to be its "
            "idler\n");
  EXPECT_EQ(r.status, 3);
  // find --fit says the same of the train it would give: one can be made,
  // and this is why it does not go on.
  r = run({"find", "--fit", "-r", "2/3"}, gears);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.substr(r.console.find("\n\n") + 2),
            "None of the trains of 1 to 2 pairs fits this lathe; the best of them:\n"
            "40:60 (exact): no gear of the list is left to be its idler.\n"
            "Trains of 3 pairs (-p 3) need a banjo of two studs (\"studs: 2\"); this one "
            "carries 1.\n");
  r = run({"find", "--fit", "-r", "2/3", "--csv"}, gears);
  EXPECT_EQ(r.errors,
            "toothset: none of the trains of 1 to 2 pairs fits this lathe; the best of them, "
            "40:60, does not: no gear of the list is left to be its idler\n");
}

TEST(FitCommand, TheAxleGearIsNoChangeGear) {
  // The 40 fixed on the axle drives every train; it can be neither the
  // idler nor a gear on the leadscrew as well.
  const std::string gears =
      "module: 1\ncentres: 82 mm\nstud-reach: 30 to 110 mm\nshaft: 12 mm\naxle-gear: 40\n"
      "STARTOFDATA\n30\n45\n60\n80\n";
  run_result r = run({"fit", "40:60"}, gears);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.substr(0, r.console.find('\n')), "train:      40:80:60 (40:60 as it goes on)")
      << r.console;
  r = run({"fit", "40:40"}, gears);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.errors,
            "toothset: train \"40:40\": the gear list holds one 40 (the axle gear) where the train "
            "takes two\n"
            "Try 'toothset fit --help'.\n");
}

// A --profile is the whole lathe: none of the gear list's profile lines
// stand beside it, and the header names those it set aside.
TEST(FitCommand, AProfileFileStandsForTheWholeLathe) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kMiniLathe);
  // Centres far apart: 20:50-40:60 cannot reach. Alone, no whole lathe.
  dir.write("far.profile", "module: 1\ncentres: 200 mm\n");
  run_result r = run_toothset_with(dir, {"fit", "20:50-40:60", "--profile", "far.profile"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.errors,
            "toothset: profile of \"far.profile\": stud-reach: missing: give how near and how far "
            "a stud stands from the leadscrew (stud-reach: 40 to 115 mm)\n");
  // Whole, it takes the list's lines that agree without a word.
  dir.write("far.profile", "module: 1\ncentres: 200 mm\nstud-reach: 44 to 110 mm\nshaft: 10 mm\n");
  r = run_toothset_with(dir, {"fit", "20:50-40:60", "--profile", "far.profile"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.console.find("the gears reach 85.0 mm; the axle is 200.0 mm from the leadscrew"),
            std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find("\nprofile:    from --profile alone; the gear list's centres:, "
                           "shaft: and\n            axle-shaft: set aside\n"),
            std::string::npos)
      << r.console;
}

// A list headed for another lathe (a 7x14's axle gear, cover and pulley)
// with --profile mini-lathe: the mini lathe's trains, none from the 54.
TEST(FitCommand, AnotherLathesKeysInTheListDoNotRideAlongWithAProfile) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT",
            "A 7x14 list\naxle-gear: 54\nlargest-gear: 60\nobstacle: 0 100 30 mm\n"
            "leadscrew: 16 tpi\nSTARTOFDATA\n20\n30\n40\n50\n60\n60\n72\n80\n");
  const std::string aside =
      "profile:    from --profile alone; the gear list's axle-gear:, largest-gear: and\n"
      "            obstacle: set aside\n";
  const run_result fit = run_toothset_with(dir, {"fit", "--profile", "mini-lathe", "40:60"});
  EXPECT_EQ(fit.status, 0) << fit.errors;
  EXPECT_EQ(fit.console.rfind("train:      40:", 0), 0u) << fit.console;
  EXPECT_NE(fit.console.find(aside), std::string::npos) << fit.console;
  const run_result find =
      run_toothset_with(dir, {"find", "--profile", "mini-lathe", "-t", "1mm", "-n", "3", "--fit"});
  EXPECT_EQ(find.status, 0) << find.errors;
  EXPECT_NE(find.console.find(aside), std::string::npos) << find.console;
  EXPECT_EQ(find.console.find(" 54"), std::string::npos) << find.console;
}

// The mini lathe's gears and a 127 that its cover does not take.
const char* const kMiniLatheWith127 =
    "A 7x12 mini lathe\n"
    "leadscrew: 16 tpi\n"
    "module: 1\n"
    "centres: 82 mm\n"
    "stud-reach: 44 to 110 mm\n"
    "shaft: 12 mm\n"
    "axle-shaft: 16 mm\n"
    "largest-gear: 80\n"
    "STARTOFDATA\n"
    "20\n20\n30\n35\n40\n40\n45\n50\n55\n57\n60\n65\n80\n80\n127\n"
    "ENDOFDATA\n";

TEST(FitCommand, AGearTooLargeForTheCoverDoesNotGoOn) {
  // fit names the gear the cover does not take, and exits 3.
  run_result r = run({"fit", "127:60-30:80"}, kMiniLatheWith127);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "train:      127:60-30:80\n"
            "gears:      A 127  B 60  C 30  D 80\n"
            "ratio:      0.79375\n"
            "cuts:       1.260078 mm (leadscrew 16 tpi)\n"
            "stud 1:     x -54.7 mm, y 6.1 mm\n"
            "\n"
            "check  subject                          value          limit  unit   result\n"
            "meets  stud 1                            82.0  38.5 to 148.5  mm     ok\n"
            "studs  studs                                1      at most 1  studs  ok\n"
            "cover  127 on the axle                    127     at most 80  teeth  127 on the axle: "
            "more teeth than the gear cover takes, 127, at most 80\n"
            "bore   30 on stud 1                      27.5  at least 12.0  mm     ok\n"
            "reach  stud 1                            55.0  44.0 to 110.0  mm     ok\n"
            "shaft  127 on the axle / the leadscrew   82.0  at least 71.5  mm     ok\n"
            "shaft  60 on stud 1 / the leadscrew      55.0  at least 38.0  mm     ok\n"
            "shaft  30 on stud 1 / the axle           93.5  at least 25.0  mm     ok\n"
            "shaft  80 on the leadscrew / the axle    82.0  at least 50.0  mm     ok\n"
            "\n"
            "It does not fit.\n");

  // find leaves the 127 out of every train, and says so; without the 127
  // the list is the same, so are the trains.
  r = run({"find", "-t", "1mm", "-n", "3"}, kMiniLatheWith127);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "target:     thread 1 mm\n"
            "leadscrew:  16 tpi\n"
            "ratio:      80/127 = 0.6299212598\n"
            "gears:      14, trains of 1 to 2 pairs\n"
            "cover:      no gear of more than 80 teeth goes on: 127 left out\n"
            "\n"
            "rank  train         A   B   C   D         ratio         pitch       error  fits\n"
            "   1  45:55-50:65  45  55  50  65  0.6293706294  0.9991259 mm  -0.08741 %  yes\n"
            "   2  20:35-55:50                  0.6285714286  0.9978571 mm   -0.2143 %  no\n"
            "   3  40:50-45:57  40  50  45  57  0.6315789474   1.002632 mm   +0.2632 %  yes\n");
  std::string without = kMiniLatheWith127;
  without.erase(without.find("127\n"), 4);
  const run_result plain = run({"find", "-t", "1mm", "-n", "3"}, without);
  EXPECT_EQ(plain.console.substr(plain.console.find("\n\n")),
            r.console.substr(r.console.find("\n\n")));

  // chart says so too, under the gears.
  r = run({"chart", "--threads", "1mm", "--fit"}, kMiniLatheWith127);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "leadscrew:  16 tpi\n"
            "gears:      14, trains of 1 to 2 pairs, only those that fit\n"
            "cover:      no gear of more than 80 teeth goes on: 127 left out\n"
            "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
            "\n"
            "series   thread  pitch  axle  stud 1  leadscrew       error  within     room\n"
            "threads  1mm     1 mm     45   55-50         65  -0.08741 %  yes     13.5 mm\n");
}

TEST(FitCommand, FindWithFitShowsOnlyTrainsThatGoOnAndHowTheyGoOn) {
  // 16 tpi on a 16 tpi leadscrew is 1:1: d-idler-d, or two pairs.
  const run_result r = run({"find", "-t", "16tpi", "-n", "3", "--fit"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "target:     thread 16 tpi\n"
            "leadscrew:  16 tpi\n"
            "ratio:      1\n"
            "gears:      14, trains of 1 to 2 pairs, only those that fit\n"
            "\n"
            "rank  train         A   B   C   D  idler  ratio   pitch  error  fits     room\n"
            "   1  40:80:40     40          40     80      1  16 tpi  exact  yes   16.0 mm\n"
            "   2  20:80:20     20          20     80      1  16 tpi  exact  yes    6.0 mm\n"
            "   3  80:20-20:80  80  20  20  80             1  16 tpi  exact  yes    6.0 mm\n");
}

TEST(FitCommand, FindWithFitWidensATrainThatCannotGoOnAsItIs) {
  // Two 80s on one plane foul each other whatever the idler; as a compound
  // 80:45-45:80 they stand in two planes.
  const std::string gears =
      "module: 1\ncentres: 82 mm\nstud-reach: 44 to 110 mm\nshaft: 12 mm\n"
      "STARTOFDATA\n45\n45\n80\n80\n";
  const run_result r = run({"find", "-r", "1", "-n", "2", "--fit", "--csv"}, gears);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "rank,pairs,drivers,driven,train,ratio,pitch,error_percent,idler,layout,studs,room_mm\n"
            "1,1,45,45,45:80:45,1,,0,80,\"A, idler, D\",\"-47.172555580549165 41\",18.5\n"
            "2,2,\"45 80\",\"45 80\",80:45-45:80,1,,0,,\"A, B-C, D\",\"-47.172555580549165 41\","
            "18.5\n");
}

TEST(FitCommand, TheAxleGearMeetingAListGearOfItsCountIsAMesh) {
  // A 40 fixed on the axle and a 40 in the list: 40:80-72:40 is exact,
  // with or without --fit.
  const std::string gears =
      "module: 1\ncentres: 95.5 mm\nstud-reach: 30 to 120 mm\nshaft: 12 mm\naxle-gear: 40\n"
      "STARTOFDATA\n20\n24\n33\n40\n50\n52\n60\n66\n72\n80\n";
  const std::string want =
      "rank,pairs,drivers,driven,train,ratio,pitch,error_percent,idler,layout,studs,room_mm\n"
      "1,2,\"40 72\",\"40 80\",40:80-72:40,0.9,,0,,\"A, B-C, D\","
      "\"-32.89431421066791 45.32068062827225\",8\n";
  for (const char* fit : {"", "--fit"}) {
    std::vector<std::string> args = {"find", "-r", "0.9", "-n", "1", "--csv"};
    if (*fit) args.push_back(fit);
    const run_result r = run(args, gears);
    EXPECT_EQ(r.status, 0) << fit;
    EXPECT_EQ(r.errors, "") << fit;
    EXPECT_EQ(r.console, want) << fit;
  }
}

TEST(FitCommand, ATouchAtTheClearanceFitsInFitAndInFindWithFit) {
  // On the mini lathe's shipped profile, 30:40-50:60 puts the 50 exactly
  // its tip, the axle's radius and the clearance from the axle; 20:80-80:40
  // its second 80 likewise.
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/profiles/mini-lathe.profile", std::ios::binary);
  std::ostringstream profile;
  profile << in.rdbuf();
  ASSERT_TRUE(in) << "examples/profiles/mini-lathe.profile";
  struct touch_case {
    const char* train;
    const char* ratio;
    const char* gears;
    // find --fit's row of the same four gears; none where the search
    // leaves the train out for its one tooth count on both sides.
    const char* find_row;
  };
  const touch_case cases[] = {
      {"30:40-50:60", "0.625", "30\n40\n50\n60\n", "2,\"30 50\",\"40 60\","},
      {"20:80-80:40", "0.5", "20\n40\n80\n80\n", nullptr},
  };
  for (const touch_case& c : cases) {
    temp_dir dir;
    dir.write("lathe.profile", profile.str());
    dir.write("TOOTHSET.DAT", std::string("four gears\nSTARTOFDATA\n") + c.gears);
    const run_result fit = run_toothset_with(dir, {"fit", c.train, "--profile", "lathe.profile"});
    EXPECT_EQ(fit.status, 0) << c.train;
    EXPECT_NE(fit.console.find("\nIt fits, with 0.0 mm of room.\n"), std::string::npos)
        << fit.console;
    if (!c.find_row) continue;
    const run_result find = run_toothset_with(
        dir, {"find", "-r", c.ratio, "--fit", "--csv", "--profile", "lathe.profile"});
    EXPECT_EQ(find.status, 0) << c.train;
    EXPECT_NE(find.console.find(c.find_row), std::string::npos) << find.console;
  }
}

TEST(DrawCommand, ThePictureStandsWhereTheLayoutPutsIt) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kMiniLathe);
  const run_result r = run_toothset_with(dir, {"draw", "20:50-40:60", "-o", "train.svg"});
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors, "");
  const xml_document doc = read_xml(dir.read("train.svg"));
  ASSERT_TRUE(doc.root) << doc.error;

  train_arrangement a;
  a.drivers = {20, 40};
  a.driven = {50, 60};
  const train_layout l = place_train(testing_support::mini_lathe(), a);
  ASSERT_TRUE(l.fits);
  // Each gear's pitch circle, in the picture's frame (y up is -y).
  for (const mounted_gear& g : l.gears) {
    const xml_element* c =
        element_by_id(*doc.root, std::string("train-pitch-") + std::string(1, g.position));
    ASSERT_TRUE(c) << g.position;
    const point at = g.shaft == shaft_id::axle        ? point{0, 82}
                     : g.shaft == shaft_id::leadscrew ? point{0, 0}
                                                      : l.studs[0];
    EXPECT_NEAR(*c->number("cx"), at.x, 0.01) << g.position;
    EXPECT_NEAR(*c->number("cy"), -at.y, 0.01) << g.position;
    EXPECT_NEAR(*c->number("r"), g.pitch_radius_mm, 0.01) << g.position;
  }
  const xml_element* stud = element_by_id(*doc.root, "train-shaft-stud1");
  ASSERT_TRUE(stud);
  EXPECT_NEAR(*stud->number("r"), 6, 0.01);

  // Without -o, the picture goes to standard output.
  const run_result out = run_toothset_with(dir, {"draw", "20:50-40:60"});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.console, dir.read("train.svg"));
}

using testing_support::example;

// A --profile file's shaft: sizes every shaft of its lathe, the gear list's
// axle-shaft: (the mini lathe's 16 mm) none of them: on the 7x14 with its
// 23 mm shafts the 80 on stud 1 does not clear the spindle, and find --fit
// does not offer the train.
TEST(FitCommand, TheProfileFilesShaftIsEveryShaftOfItsLathe) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", example("mini-lathe.gears"));
  const run_result r =
      run_toothset_with(dir, {"fit", "--profile", "vevor-7x14", "54:50-80:57-30:60"});
  EXPECT_EQ(r.status, 3) << r.errors;
  EXPECT_NE(
      r.console.find("shaft     80 on stud 1 / the axle                52.0  at least 53.5  mm     "
                     "80 on stud 1 fouls the axle"),
      std::string::npos)
      << r.console;
  const run_result found = run_toothset_with(dir, {"find", "--profile", "vevor-7x14", "--fit", "-p",
                                                   "3", "-t", "1.5mm", "-n", "40", "--csv"});
  ASSERT_EQ(found.status, 0) << found.errors;
  EXPECT_EQ(found.console.find("54:50-80:57-30:60"), std::string::npos);
}

// The bench lathe's 30:60-68:72 puts the 68 on the stud too near the axle:
// the picture outlines the 68 and the axle, joins the stud to the axle in
// red, and lists the fault, as the fit report words it.
TEST(DrawCommand, AFaultAgainstTheAxleOutlinesTheAxle) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", example("TOOTHSET.DAT"));
  dir.write("bench-lathe.profile", example("profiles/bench-lathe.profile"));
  const std::vector<std::string> args = {"--profile", "bench-lathe.profile", "30:60-68:72"};
  std::vector<std::string> draw = {"draw"}, fit = {"fit"};
  draw.insert(draw.end(), args.begin(), args.end());
  fit.insert(fit.end(), args.begin(), args.end());
  const run_result r = run_toothset_with(dir, draw);
  EXPECT_EQ(r.status, 0) << "a picture of a train that does not fit is still a picture";
  EXPECT_EQ(r.errors, "");
  const xml_document doc = read_xml(r.console);
  ASSERT_TRUE(doc.root) << doc.error;
  const std::string red = "#d50000";
  std::vector<std::string> outlined, lines, texts;
  for (const xml_element* e : testing_support::elements(*doc.root)) {
    if (e->name == "text" && e->attribute("fill") == red) texts.push_back(e->text);
    if (e->attribute("stroke") != red) continue;
    if (e->name == "line")
      lines.push_back(*e->attribute("x1") + "," + *e->attribute("y1") + " " + *e->attribute("x2") +
                      "," + *e->attribute("y2"));
    else
      outlined.push_back(e->attribute("id").value_or(e->name));
  }
  EXPECT_EQ(outlined, (std::vector<std::string>{"train-gear-C", "train-shaft-axle"}));
  // Stud 1 stands 70 mm above the leadscrew, the axle 115.
  EXPECT_EQ(lines, (std::vector<std::string>{"0,-70 0,-115"}));
  const std::string fault = "68 on stud 1 fouls the axle: 45.0 mm between centres, needs 46.0";
  EXPECT_EQ(texts, (std::vector<std::string>{"does not fit", fault}));
  const run_result report = run_toothset_with(dir, fit);
  EXPECT_EQ(report.status, 3);
  EXPECT_NE(
      report.console.find(
          "shaft  68 on stud 1 / the axle          45.0   at least 46.0  mm       " + fault + "\n"),
      std::string::npos)
      << report.console;
}

}  // namespace
}  // namespace frontend
