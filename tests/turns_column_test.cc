// Which way the trains turn, as find and chart show it: the built program
// in a fresh directory, on the bench lathe's profile with the keys that say
// which train cuts a right-hand thread and whether a tumbler turns one
// round.
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

using testing_support::example;

// The bench lathe with `keys` after its own lines.
void lathe_with(const temp_dir& dir, const std::string& keys) {
  dir.write("TOOTHSET.DAT", example("TOOTHSET.DAT"));
  dir.write("lathe.profile", example("profiles/bench-lathe.profile") + keys);
}

TEST(TurnsColumn, WithoutATumblerTheTrainsThatTurnTheWrongWayAreLeftOut) {
  temp_dir dir;
  lathe_with(dir, "right-hand: 2\n");
  // Left-hand on a lathe whose 2-mesh trains cut right-hand: only trains
  // with an idler before their compound, three meshes; where the best
  // arrangement of a train has none, one is added (70:35:80-45:100, the
  // most room).
  const run_result r = run_toothset_with(
      dir, {"find", "--profile", "lathe.profile", "--fit", "-t", "M8 LH", "-n", "2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "target:     thread M8 LH, 1.25 mm\n"
            "leadscrew:  8 tpi\n"
            "hand:       left-hand; no tumbler: a train that turns the leadscrew the other way "
            "takes an idler more, or is left out\n"
            "ratio:      50/127 = 0.3937007874\n"
            "gears:      16, trains of 1 to 2 pairs, only those that fit\n"
            "\n"
            "rank  train             A   B   C    D  idler    ratio        pitch      error  fits  "
            "   room  turns\n"
            "   1  70:35:80-45:100  70  80  45  100     35  0.39375  1.250156 mm  +0.0125 %  yes   "
            "22.5 mm  left-hand\n"
            "   2  90:30:80-35:100  90  80  35  100     30  0.39375  1.250156 mm  +0.0125 %  yes   "
            "17.5 mm  left-hand\n");

  const run_result chart = run_toothset_with(
      dir, {"chart", "--profile", "lathe.profile", "--fit", "--threads", "1.5mm,M8 LH,13tpi"});
  EXPECT_EQ(chart.status, 0);
  EXPECT_EQ(chart.errors, "");
  EXPECT_EQ(
      chart.console,
      "leadscrew:  8 tpi\n"
      "gears:      16, trains of 1 to 2 pairs, only those that fit\n"
      "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
      "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
      "hand:       each thread's own; no tumbler: a train that turns the leadscrew the other way "
      "takes an idler more, or is left out\n"
      "series:     threads\n"
      "\n"
      "thread  pitch    axle  stud 1  stud 2  leadscrew      error  within     room  turns\n"
      "1.5mm   1.5 mm     68   72-50                100  -0.0463 %  yes     29.0 mm  right-hand\n"
      "M8 LH   1.25 mm    70      35   80-45        100  +0.0125 %  yes     22.5 mm  left-hand\n"
      "13tpi   13 tpi     70   75-66                100     +0.1 %  yes     27.5 mm  right-hand\n");
}

TEST(TurnsColumn, WithATumblerATrainThatTurnsTheWrongWaySaysFlipIt) {
  temp_dir dir;
  // The right-hand train given as written: a 1-pair train and its idler.
  lathe_with(dir, "right-hand: 40:65:40\ntumbler: yes\n");
  const run_result r = run_toothset_with(
      dir, {"chart", "--profile", "lathe.profile", "--threads", "1.5mm,M8 LH", "--left", "--csv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "series,thread,pitch,pairs,drivers,driven,train,ratio,achieved,error_percent,within,"
            "idler,layout,studs,room_mm,turns\n"
            "threads,1.5mm,1.5mm,2,\"30 68\",\"60 "
            "72\",30:72-68:60,0.4722222222222222,1.4993055555555554,-0.046296296296296294,yes,,\"A,"
            " B-C, D\",\"0 64\",0,\"flip the tumbler\"\n"
            "threads,\"M8 LH\",1.25mm,2,\"35 45\",\"50 "
            "80\",35:80-45:100:50,0.39375,1.25015625,+0.0125,yes,100,\"A, B-C, idler, "
            "D\",\"-32.960438900967 67.88461538461539;-74.51925316740365 "
            "8.478260869565213\",22.5,left-hand\n");
}

TEST(TurnsColumn, WithoutRightHandTheMeshesAreCountedAndNothingIsLeftOut) {
  temp_dir dir;
  lathe_with(dir, "");
  const run_result r = run_toothset_with(
      dir, {"find", "--profile", "lathe.profile", "--fit", "-t", "1/2-13 UNC-LH", "-n", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "target:     thread 1/2-13 UNC LH, 13 tpi\n"
            "leadscrew:  8 tpi\n"
            "hand:       left-hand; no right-hand: line says which way a train must turn: its "
            "meshes counted\n"
            "ratio:      8/13 = 0.6153846154\n"
            "gears:      16, trains of 1 to 2 pairs, only those that fit\n"
            "\n"
            "rank  train             A   B   C    D  idler         ratio         pitch      error  "
            "fits     room  turns\n"
            "   1  70:75-66:100     70  75  66  100                0.616  12.98701 tpi     +0.1 %  "
            "yes   27.5 mm  2 meshes\n"
            "   2  66:50-35:100:75  66  50  35   75    100         0.616  12.98701 tpi     +0.1 %  "
            "yes   28.5 mm  3 meshes\n"
            "   3  90:66-45:100     90  66  45  100         0.6136363636  13.03704 tpi  -0.2841 %  "
            "yes   27.5 mm  2 meshes\n");
}

// fit says how the train it places turns the leadscrew, and where it turns
// it the wrong way with nothing to turn it round.
TEST(TurnsColumn, FitSaysWhichWayTheTrainTurns) {
  struct fit_case {
    const char* keys;
    const char* line;
  } cases[] = {
      {"right-hand: 2\n",
       "turns:      right-hand: the wrong way for a left-hand thread, and no tumbler turns it "
       "round\n"},
      {"right-hand: 2\ntumbler: yes\n", "turns:      flip the tumbler\n"},
      {"right-hand: 3\n", "turns:      left-hand\n"},
      {"", "turns:      2 meshes\n"},
  };
  for (const fit_case& c : cases) {
    SCOPED_TRACE(c.keys);
    temp_dir dir;
    lathe_with(dir, c.keys);
    const run_result r =
        run_toothset_with(dir, {"fit", "--profile", "lathe.profile", "--left", "30:72-68:60"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.console.find("cuts:       1.499306 mm (leadscrew 8 tpi)\n" + std::string(c.line) +
                             "stud 1:"),
              std::string::npos)
        << r.console;
  }
}

// Every train find --fit offers on a lathe without a tumbler, for threads
// of either hand, goes on as fit reads it back: it fits, with the same
// room, and turns the leadscrew the way the thread wants.
TEST(TurnsColumn, EveryTrainOfferedTurnsTheRightWayAsFitReadsItBack) {
  temp_dir dir;
  lathe_with(dir, "right-hand: 2\n");
  for (const char* thread : {"M8 LH", "M6", "1/2-13 UNC-LH", "1.5mm", "M10 LH", "11tpi"}) {
    SCOPED_TRACE(thread);
    const bool left = std::string(thread).ends_with("LH");
    const run_result found = run_toothset_with(
        dir, {"find", "--profile", "lathe.profile", "--fit", "-t", thread, "-n", "6", "--csv"});
    ASSERT_EQ(found.status, 0) << found.errors;
    std::istringstream lines(found.console);
    std::string line;
    std::getline(lines, line);  // the heading
    int offered = 0;
    while (std::getline(lines, line)) {
      // train is the fifth field, room_mm the one before the last; the
      // quoted fields between hold commas but no quotes.
      std::vector<std::string> fields;
      std::string field;
      bool quoted = false;
      for (char c : line) {
        if (c == '"')
          quoted = !quoted;
        else if (c == ',' && !quoted)
          fields.push_back(std::exchange(field, {}));
        else
          field += c;
      }
      fields.push_back(field);
      ASSERT_EQ(fields.size(), 13u) << line;
      EXPECT_EQ(fields[12], left ? "left-hand" : "right-hand") << line;
      std::vector<std::string> args = {"fit", "--profile", "lathe.profile",
                                       "-t",  thread,      fields[4]};
      const run_result fit = run_toothset_with(dir, args);
      EXPECT_EQ(fit.status, 0) << fields[4] << "\n" << fit.console << fit.errors;
      std::ostringstream room;
      room << std::fixed << std::setprecision(1) << std::stod(fields[11]);
      EXPECT_NE(fit.console.find("It fits, with " + room.str() + " mm of room."), std::string::npos)
          << fields[4] << "\n"
          << fit.console;
      EXPECT_NE(fit.console.find(std::string("turns:      ") + (left ? "left-hand" : "right-hand")),
                std::string::npos)
          << fields[4] << "\n"
          << fit.console;
      ++offered;
    }
    EXPECT_GT(offered, 0);
  }
}

// buy counts a thread within only where a train turns the right way, as
// chart picks it: on the mini lathe every ME train within is a 1-pair train
// and its idler, two meshes.
TEST(TurnsColumn, BuyCountsTheTrainsThatTurnTheRightWayAsChartPicksThem) {
  const std::string head =
      "leadscrew:  16 tpi\n"
      "gears:      14, trains of 1 to 2 pairs\n"
      "cover:      no gear of more than 80 teeth goes on: 90 100 left out\n"
      "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n";
  const std::string leaves_out =
      "; no tumbler: a train that turns the leadscrew the other way takes an idler more, or is "
      "left out\n";
  const std::string tail =
      "candidates: one gear of 30 to 31 teeth\n"
      "\n"
      "No gear of 30 to 31 teeth brings a thread within or makes a pick better.\n";
  const struct {
    std::string keys;
    bool left;
    std::string hand;
    int within;
  } cases[] = {
      {"right-hand: 2\n", false, "right-hand" + leaves_out, 2},
      {"right-hand: 2\n", true, "left-hand" + leaves_out, 0},
      {"right-hand: 3\n", false, "right-hand" + leaves_out, 0},
      {"right-hand: 3\n", true, "left-hand" + leaves_out, 2},
      {"right-hand: 2\ntumbler: yes\n", true,
       "left-hand; flip the tumbler where a train turns the leadscrew the other way\n", 2},
  };
  for (const auto& c : cases) {
    temp_dir dir;
    dir.write("TOOTHSET.DAT", example("TOOTHSET.DAT"));
    dir.write("lathe.profile", example("profiles/mini-lathe.profile") + c.keys);
    std::vector<std::string> args = {"buy", "--profile", "lathe.profile", "-s", "me"};
    if (c.left) args.push_back("--left");
    std::vector<std::string> bought = args;
    bought.insert(bought.end(), {"--candidates", "30-31"});
    const run_result r = run_toothset_with(dir, bought);
    EXPECT_EQ(r.status, 0) << c.keys;
    EXPECT_EQ(r.errors, "") << c.keys;
    EXPECT_EQ(r.console, head + "hand:       " + c.hand + "threads:    2, " +
                             std::to_string(c.within) + " within with the gears at hand\n" + tail)
        << c.keys << c.left;
    // The chart of the same threads picks as many within.
    args[0] = "chart";
    const run_result chart = run_toothset_with(dir, args);
    std::size_t yes = 0;
    for (std::size_t at = chart.console.find("exact  yes"); at != std::string::npos;
         at = chart.console.find("exact  yes", at + 1))
      ++yes;
    EXPECT_EQ(yes, static_cast<std::size_t>(c.within)) << chart.console;
  }
}

// Threads of both hands make two charts on a lathe that leaves out the
// trains that turn the wrong way, and one list's count cannot hold both.
TEST(TurnsColumn, BuyRefusesThreadsOfBothHandsWhereTrainsAreLeftOut) {
  temp_dir dir;
  lathe_with(dir, "right-hand: 2\n");
  const run_result r =
      run_toothset_with(dir, {"buy", "--profile", "lathe.profile", "--threads", "1mm,M6 LH"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors,
            "toothset: buy counts threads of one hand on a lathe without a tumbler: ask for the "
            "left-hand threads apart (--left)\n"
            "Try 'toothset buy --help'.\n");
}

// A gearbox lathe's rows say which way their change gears turn (the box's
// own reversal is not modelled): the bench lathe's banjo before the 14x40's
// box. Its standard 30:127:60 cuts right-hand; for a left-hand thread the
// gears take an idler more, written as they go on, as fit reads them back:
// beside the 127 and its partner, of equal room the fewer teeth.
TEST(TurnsColumn, GearboxRowsSayWhichWayTheirChangeGearsTurn) {
  temp_dir dir;
  std::string profile = example("profiles/bench-lathe.profile");
  profile +=
      "leadscrew: 4 tpi\n"
      "standard-gears: 30:127:60\n"
      "gearbox: P-X A-D 3 tpi\n"
      "gearbox: Q-X A-D 4 tpi\n"
      "gearbox: R-X A-D 5 tpi\n"
      "right-hand: 2\n";
  dir.write("lathe.profile", profile);
  dir.write("14x40.gears", example("14x40.gears"));
  const run_result chart = run_toothset_with(dir, {"chart", "-g", "14x40.gears", "--profile",
                                                   "lathe.profile", "--threads", "4tpi,5tpi LH"});
  EXPECT_EQ(chart.status, 0);
  EXPECT_EQ(chart.errors, "");
  EXPECT_EQ(chart.console,
            "leadscrew:  4 tpi\n"
            "gears:      7, trains of 1 to 2 pairs\n"
            "gearbox:    3 lever positions, standard gears 30:127:60\n"
            "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
            "hand:       each thread's own; no tumbler: a train that turns the leadscrew the other "
            "way takes an idler more, or is left out\n"
            "\n"
            "series   thread   pitch  levers   gears             error  within  turns\n"
            "threads  4tpi     4 tpi  Q-X A-D                    exact  yes     right-hand\n"
            "threads  5tpi LH  5 tpi  R-X A-D  30:127/120:65:60  exact  yes     left-hand\n"
            "\n"
            "gears blank: the standard change gears.\n");
  const run_result find =
      run_toothset_with(dir, {"find", "-g", "14x40.gears", "--profile", "lathe.profile", "-t",
                              "5tpi LH", "-n", "1", "--csv"});
  EXPECT_EQ(find.status, 0);
  EXPECT_EQ(find.errors, "");
  EXPECT_NE(find.console.find(",30:127/120:65:60,\"R-X A-D\","), std::string::npos) << find.console;
  EXPECT_EQ(find.console.substr(find.console.rfind(',')), ",left-hand\n");
  const run_result fit =
      run_toothset_with(dir, {"fit", "-g", "14x40.gears", "--profile", "lathe.profile", "--levers",
                              "R-X A-D", "-t", "5tpi LH", "30:127/120:65:60"});
  EXPECT_EQ(fit.status, 0);
  EXPECT_NE(fit.console.find("turns:      left-hand\n"), std::string::npos) << fit.console;
}

// A gearbox's plate with no banjo keys takes its turning keys all the
// same: the trains count their meshes as the box rows write them, and
// without a tumbler those that turn the wrong way are left out, since no
// banjo is there to put an idler more on.
TEST(TurnsColumn, AGearboxPlateWithoutABanjoTakesItsTurningKeys) {
  temp_dir dir;
  dir.write("14x40.gears", example("14x40.gears"));
  const std::string plate = example("profiles/14x40-gearbox.profile") + "right-hand: 2\n";
  dir.write("lathe.profile", plate);
  const std::vector<std::string> on = {"-g", "14x40.gears", "--profile", "lathe.profile"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, on.begin(), on.end());
    return run_toothset_with(dir, args);
  };
  const std::string head =
      "leadscrew:  4 tpi\n"
      "gears:      7, trains of 1 to 2 pairs\n"
      "gearbox:    24 lever positions, standard gears 30:127:60\n";
  const std::string left_out =
      "no tumbler, and no banjo in the profile to put an idler more on: a train that turns the "
      "leadscrew the other way is left out\n";
  const run_result right = run({"find", "-t", "5tpi", "-n", "3"});
  EXPECT_EQ(right.status, 0);
  EXPECT_EQ(right.errors, "");
  EXPECT_EQ(right.console,
            "target:     thread 5 tpi\n"
            "leadscrew:  4 tpi\n"
            "hand:       right-hand; " +
                left_out +
                "gears:      7, trains of 1 to 2 pairs\n"
                "gearbox:    24 lever positions, standard gears 30:127:60\n"
                "\n"
                "rank  train          box      drivers  driven         ratio         pitch      "
                "error  turns\n"
                "   1  30:127/120:60  R-X A-D  30       60               0.5         5 tpi      "
                "exact  right-hand\n"
                "   2  60:127/120:30  R-X A-C  60       30                 2         5 tpi      "
                "exact  right-hand\n"
                "   3  57:127-120:60  T-Z B-D  57 120   60 127  0.8976377953  5.013158 tpi  "
                "-0.2625 %  right-hand\n");
  // Every train the box writes has two meshes: none cuts a left-hand thread.
  const run_result chart = run({"chart", "--threads", "4tpi,5tpi LH"});
  EXPECT_EQ(chart.status, 0);
  EXPECT_EQ(chart.errors, "");
  EXPECT_EQ(chart.console, head +
                               "accuracy:   0.1 %: the fewest pairs within it, else the nearest "
                               "train\n"
                               "error:      of the lead (advance per turn), in mm and tpi: + "
                               "longer, - shorter\n"
                               "hand:       each thread's own; " +
                               left_out +
                               "\n"
                               "series   thread   pitch  levers   gears  error  within  turns\n"
                               "threads  4tpi     4 tpi  Q-X A-D         exact  yes     "
                               "right-hand\n"
                               "threads  5tpi LH  5 tpi  -                      no\n"
                               "\n"
                               "gears blank: the standard change gears.\n");
  const run_result none = run({"find", "-t", "5tpi LH"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.errors, "");
  EXPECT_EQ(none.console,
            "target:     thread 5tpi LH, 5 tpi\n"
            "leadscrew:  4 tpi\n"
            "hand:       left-hand; " +
                left_out +
                "gears:      7, trains of 1 to 2 pairs\n"
                "gearbox:    24 lever positions, standard gears 30:127:60\n"
                "\n"
                "No train of these gears turns the leadscrew the right way for a "
                "left-hand thread, and the lathe has no tumbler to turn one round.\n");
  const run_result fit = run({"fit", "--levers", "R-X A-D", "-t", "5tpi LH", "30:127:60"});
  EXPECT_EQ(fit.status, 0);
  EXPECT_NE(fit.console.find("turns:      right-hand: the wrong way for a left-hand thread, and "
                             "no tumbler turns it round\n"),
            std::string::npos)
      << fit.console;

  // With a tumbler nothing is left out: the trains say to flip it.
  dir.write("lathe.profile", plate + "tumbler: yes\n");
  const run_result flip = run({"find", "-t", "5tpi LH", "-n", "2", "--csv"});
  EXPECT_EQ(flip.status, 0);
  EXPECT_EQ(flip.errors, "");
  EXPECT_EQ(flip.console,
            "rank,pairs,drivers,driven,train,box,ratio,pitch,error_percent,turns\n"
            "1,1,30,60,30:127/120:60,\"R-X A-D\",0.5,5,0,\"flip the tumbler\"\n"
            "2,1,60,30,60:127/120:30,\"R-X A-C\",2,5,0,\"flip the tumbler\"\n");
}

}  // namespace
}  // namespace frontend
