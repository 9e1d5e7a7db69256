// A gearbox lathe as the program is run on it: find and chart naming the
// lever positions in the plate's words, the CSV's box column, solve from a
// known setting, and a plate with a misprinted entry refused by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/box_lathe.h"
#include "tests/program_runner.h"

namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

using testing_support::kBoxLatheGears;

// One run of the program and all that is expected of it. Both texts are compared in full, so a
// changed space, column width or line end fails its case. In each case one of the two is empty: an
// answer leaves the errors empty, and a refusal prints nothing on the console. The texts point to
// string literals, which live as long as the program, so copies of the struct can share them; a
// pointer into a temporary string would dangle by the time the test runs.
struct program_case {
  // Becomes part of the test's name through the lambda at the end of the suite, so it has to be
  // unique and made of letters and digits; googletest refuses a duplicate, a space or a dash.
  const char* name;
  // The command comes first, then its options and train. The gear list is left out because the
  // test adds -g itself. A profile is named either by its shipped name, such as 14x40-gearbox, or
  // by a file the test writes, such as banjo.profile.
  std::vector<std::string> args;
  const char* out;
  // A refusal that comes from the arguments ends with the "Try" line of the command that was run,
  // so a case moved to another command needs that line changed too. The refusal of a misprinted
  // plate has no such line.
  const char* errors;
  // 0 for an answer, even when it is not exact or a thread is out of reach; 2 when the arguments
  // are refused; 1 when the arguments are in order but the plate they lead to contradicts itself.
  int status;
};

// Keeps no state between cases: all that differs from one run to the next comes in through the
// parameter.
class GearboxProgram : public testing::TestWithParam<program_case> {};

// Each case gets a directory of its own, the same three files in it, one run of the program and
// three comparisons. A new case is therefore just an entry in the list below, unless it needs
// another profile, which has to be written here before the run.
TEST_P(GearboxProgram, PrintsWhatTheLatheIsSetTo) {
  const program_case& c = GetParam();
  temp_dir dir;
  // The answers count 7 gears from this list: 30, 57, 60, 65, 69, 120 and 127, the joined 127/120
  // counting as two. Adding or removing a gear changes that count and may change the trains found.
  // The misprint written next shows up in the box's ratio: 10 tpi on the standard 30:127:60 makes
  // R-X B-D 4/10 / (30/60) = 0.8, while 11-3/8 on the 69 makes it 4/11.375 / (30/69), about 0.809.
  // The right 11-1/2 would give 0.8 again.
  dir.write("lathe.gears", kBoxLatheGears);
  // The 14x40's plate with its 11-1/2 misprinted by 1 %.
  dir.write("misprint.profile",
            "leadscrew: 4 tpi\nstandard-gears: 30:127:60\ngearbox: R-X A-D 5 tpi\n"
            "gearbox: R-X B-D 10 tpi\ngearbox: Q-X A-D 4 tpi\ngearbox: Q-X B-D 8 tpi\n"
            "gearbox: P-X A-D 3 tpi\ngearbox: P-X B-D 6 tpi\n"
            "gearbox: R-X B-D 11-3/8 tpi with 30:127:69\n");
  // A box on a banjo of known geometry, a position given by its ratio.
  dir.write("banjo.profile",
            "module: 1\ncentres: 115 mm\nstuds: 2\nstud-reach: 45 to 150 mm\n"
            "banjo-angle: -30 to 120\nshaft: 16 mm\naxle-shaft: 20 mm\nleadscrew: 4 tpi\n"
            "standard-gears: 30:127:60\ngearbox: Q-X B-D 8 tpi\ngearbox: Q-X A-C 16 tpi\n"
            "gearbox-ratio: B1 1/4\n");
  // Copied because the parameter is const and shared by the suite, while the run needs two more
  // arguments.
  std::vector<std::string> args = c.args;
  // Every command gets the list, also those such as solve whose answer does not mention it. The
  // name is relative, like those of the profiles, and is found because the runner is handed the
  // directory they were written to.
  args.insert(args.end(), {"-g", "lathe.gears"});
  const run_result r = run_toothset_with(dir, args);
  // These are expectations, not assertions, so a failing case reports the text, the errors and the
  // status together; a refusal that was not expected then shows its message beside the missing
  // answer.
  EXPECT_EQ(r.console, c.out);
  EXPECT_EQ(r.errors, c.errors);
  EXPECT_EQ(r.status, c.status);
}

// The numbers follow from cut = leadscrew * train * box, with 4 tpi being 6.35 mm. For 1.5 mm,
// 30:127-120:60 is 30/127 * 120/60 = 60/127, and Q-X A-C halves it: 6.35 * 60/127 * 1/2 = 1.5,
// exact. A dash joins two gears that both work, while in 57:127/120:69 the joined pair only
// carries the motion on, so the ratio is 57/69; with 2/7 from R-W A-C that cuts 1.498758 mm. Solve
// runs the same sum backwards: 8 tpi through 1/2 needs a 4 tpi leadscrew.
INSTANTIATE_TEST_SUITE_P(
    Cases, GearboxProgram,
    testing::Values(
        program_case{"MetricThroughTheCompound",
                     {"find", "--profile", "14x40-gearbox", "-t", "1.5mm", "-n", "3"},
                     "target:     thread 1.5 mm\n"
                     "leadscrew:  4 tpi\n"
                     "gears:      7, trains of 1 to 2 pairs\n"
                     "gearbox:    24 lever positions, standard gears 30:127:60\n"
                     "\n"
                     "rank  train          box      drivers  driven         ratio        pitch"
                     "       error\n"
                     "   1  30:127-120:60  Q-X A-C  30 120   60 127  0.4724409449       1.5 mm"
                     "       exact\n"
                     "   2  57:127/120:69  R-W A-C  57       69      0.8260869565  1.498758 mm"
                     "  -0.08282 %\n"
                     "   3  30:60-57:69    R-W B-D  30 57    60 69   0.4130434783  1.498758 mm"
                     "  -0.08282 %\n",
                     "",
                     0},
        program_case{
            "AThreadAsThePlatePrintsIt",
            {"find", "--profile", "14x40-gearbox", "-t", "3-1/4 tpi", "-n", "1"},
            "target:     thread 3.25 tpi\n"
            "leadscrew:  4 tpi\n"
            "gears:      7, trains of 1 to 2 pairs\n"
            "gearbox:    24 lever positions, standard gears 30:127:60\n"
            "\n"
            "rank  train          box      drivers  driven         ratio     pitch  error\n"
            "   1  30:127/120:65  P-X A-D  30       65      0.4615384615  3.25 tpi  exact\n",
            "",
            0},
        program_case{"TheCsvHasABoxColumn",
                     {"find", "--profile", "14x40-gearbox", "-t", "1.5mm", "-n", "2", "--csv"},
                     "rank,pairs,drivers,driven,train,box,ratio,pitch,error_percent\n"
                     "1,2,\"30 120\",\"60 127\",30:127-120:60,\"Q-X A-C\",0.47244094488188976,"
                     "1.5,0\n"
                     "2,1,57,69,57:127/120:69,\"R-W A-C\",0.8260869565217391,1.4987577639751553,"
                     "-0.08281573498964803\n",
                     "",
                     0},
        program_case{
            "TheChartReadsLikeThePlate",
            {"chart", "--profile", "14x40-gearbox", "--threads", "5tpi,11.5tpi,1.5mm,1mm,0.125mm"},
            "leadscrew:  4 tpi\n"
            "gears:      7, trains of 1 to 2 pairs\n"
            "gearbox:    24 lever positions, standard gears 30:127:60\n"
            "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - "
            "shorter\n"
            "\n"
            "series   thread   pitch     levers   gears               error  within\n"
            "threads  5tpi     5 tpi     R-X A-D                      exact  yes\n"
            "threads  11.5tpi  11.5 tpi  R-X B-D  30:127/120:69       exact  yes\n"
            "threads  1.5mm    1.5 mm    R-W A-C  57:127/120:69  -0.08282 %  yes\n"
            "threads  1mm      1 mm      P-X B-C  30:127-120:60       exact  yes\n"
            "threads  0.125mm  0.125 mm  R-W B-C  30:65-57:69      +176.7 %  no\n"
            "\n"
            "gears blank: the standard change gears.\n",
            "",
            0},
        program_case{"SolveTheBoxRatioOfAKnownSetting",
                     {"solve", "30:127-120:60", "--profile", "14x40-gearbox", "--cut", "1.5mm",
                      "--levers", "q-x a-c"},
                     "train:      30:127-120:60\n"
                     "ratio:      60/127 = 0.4724409449\n"
                     "cut:        1.5 mm\n"
                     "levers:     Q-X A-C\n"
                     "leadscrew:  4 tpi\n"
                     "box ratio:  1/2 = 0.5\n"
                     "plate:      1/2 = 0.5: the same\n",
                     "",
                     0},
        program_case{"SolveTheLeadscrewOfALatheWithoutABox",
                     {"solve", "30:127:60", "--cut", "8tpi"},
                     "train:      30:127:60\n"
                     "ratio:      1/2 = 0.5\n"
                     "cut:        8 tpi\n"
                     "leadscrew:  6.35 mm = 4 tpi\n",
                     "",
                     0},
        program_case{"SolveOnABoxWantsTheLevers",
                     {"solve", "30:127:60", "--cut", "8tpi", "--profile", "14x40-gearbox"},
                     "",
                     "toothset: solve: on a gearbox lathe the train cuts through a lever "
                     "position; give --levers POS\nTry 'toothset solve --help'.\n",
                     2},
        program_case{"LeversWithoutABox",
                     {"fit", "30:60", "--levers", "Q-X A-C", "--profile", "mini-lathe"},
                     "",
                     "toothset: --levers \"Q-X A-C\": the profile describes no gearbox (gearbox: "
                     "lines)\nTry 'toothset fit --help'.\n",
                     2},
        program_case{"FitThroughALeverPosition",
                     {"fit", "--profile", "banjo.profile", "30:127-120:60", "--levers", "Q-X A-C",
                      "-t", "1.5mm"},
                     "train:      30:127-120:60\n"
                     "levers:     Q-X A-C\n"
                     "gears:      A 30  B 127  C 120  D 60\n"
                     "ratio:      0.4724409449\n"
                     "cuts:       1.5 mm (leadscrew 4 tpi)\n"
                     "error:      exact of 1.5 mm\n"
                     "stud 1:     x -61.3 mm, y 65.9 mm\n"
                     "\n"
                     "check  subject                         value           limit  unit     "
                     "result\n"
                     "meets  stud 1                          115.0   11.5 to 168.5  mm       ok\n"
                     "studs  studs                               1       at most 2  studs    ok\n"
                     "bore   30 on the axle                   27.5   at least 20.0  mm       ok\n"
                     "reach  stud 1                           90.0   45.0 to 150.0  mm       ok\n"
                     "angle  stud 1                           42.9  -30.0 to 120.0  degrees  ok\n"
                     "shaft  30 on the axle / the leadscrew  115.0   at least 25.0  mm       ok\n"
                     "shaft  127 on stud 1 / the leadscrew    90.0   at least 73.5  mm       ok\n"
                     "shaft  120 on stud 1 / the axle         78.5   at least 72.0  mm       ok\n"
                     "shaft  60 on the leadscrew / the axle  115.0   at least 42.0  mm       ok\n"
                     "\n"
                     "It fits, with 6.5 mm of room.\n",
                     "",
                     0},
        // A box profile with no banjo keys: what the train cuts, said plainly
        // unchecked on the banjo, at the levers or at every position.
        program_case{"FitOnAPlateAloneTellsTheCut",
                     {"fit", "--profile", "14x40-gearbox", "30:127-120:60", "--levers", "Q-X A-C",
                      "-t", "1.5mm"},
                     "train:      30:127-120:60\n"
                     "levers:     Q-X A-C\n"
                     "ratio:      0.4724409449\n"
                     "cuts:       1.5 mm (leadscrew 4 tpi)\n"
                     "error:      exact of 1.5 mm\n"
                     "\n"
                     "The profile describes the gearbox, not the banjo: whether the train goes on "
                     "is not checked.\n",
                     "",
                     0},
        program_case{"FitOnAPlateAloneTellsTheCutInThePlatesUnit",
                     {"fit", "--profile", "14x40-gearbox", "30:127:60", "--levers", "Q-X A-C"},
                     "train:      30:127:60\n"
                     "levers:     Q-X A-C\n"
                     "ratio:      0.5\n"
                     "cuts:       16 tpi = 1.5875 mm (leadscrew 4 tpi)\n"
                     "\n"
                     "The profile describes the gearbox, not the banjo: whether the train goes on "
                     "is not checked.\n",
                     "",
                     0},
        program_case{"FitOnAPlateAloneNamesThePositionsThatCutTheThread",
                     {"fit", "--profile", "14x40-gearbox", "30:127:65", "-t", "13tpi"},
                     "train:      30:127:65\n"
                     "ratio:      0.4615384615\n"
                     "leadscrew:  4 tpi\n"
                     "thread:     13 tpi\n"
                     "\n"
                     "levers     cuts  error\n"
                     "P-X A-C  13 tpi  exact\n"
                     "\n"
                     "The profile describes the gearbox, not the banjo: whether the train goes on "
                     "is not checked.\n",
                     "",
                     0},
        program_case{"FitOnAPlateAloneNamesTheNearestPosition",
                     {"fit", "--profile", "14x40-gearbox", "30:127:60", "-t", "1.4mm", "--csv"},
                     "levers,pitch,unit,error_percent\n"
                     "\"T-Z A-C\",1.4111111111111112,mm,0.7936507936507936\n",
                     "",
                     0},
        program_case{"FitOnAPlateAloneRefusesAGearNotAtHand",
                     {"fit", "--profile", "14x40-gearbox", "30:127:72", "--levers", "Q-X A-C"},
                     "",
                     "toothset: train \"30:127:72\": the gear list holds no 72\nTry 'toothset fit "
                     "--help'.\n",
                     2},
        program_case{"DrawOnAPlateAloneNamesWhatIsMissing",
                     {"draw", "--profile", "14x40-gearbox", "30:127:60", "--levers", "Q-X A-C"},
                     "",
                     "toothset: draw: the profile of \"14x40-gearbox\" describes the gearbox, not "
                     "the banjo (module: (or dp:), centres:, stud-reach: and shaft: lines): there "
                     "is nothing to draw to scale; 'toothset fit TRAIN --levers POS' says what the "
                     "train cuts\nTry 'toothset draw --help'.\n",
                     2},
        program_case{"TheCompoundStandsOnOneStud",
                     {"find", "--profile", "banjo.profile", "-t", "1.5mm", "-n", "1", "--fit"},
                     "target:     thread 1.5 mm\n"
                     "leadscrew:  4 tpi\n"
                     "gears:      7, trains of 1 to 2 pairs, only those that fit\n"
                     "gearbox:    3 lever positions, standard gears 30:127:60\n"
                     "\n"
                     "rank  train          box       A    B    C   D         ratio   pitch  error"
                     "  fits    room\n"
                     "   1  30:127-120:60  Q-X A-C  30  127  120  60  0.4724409449  1.5 mm  exact"
                     "  yes   6.5 mm\n",
                     "",
                     0},
        program_case{"FitRefusesTheCompoundParted",
                     {"fit", "--profile", "banjo.profile", "30:60-120:127"},
                     "",
                     "toothset: train \"30:60-120:127\": the 127/120 is one part: its two gears go "
                     "on one stud, driven by the gear before and driving the one after (as in "
                     "30:127-120:60), or one of them stands as an idler\nTry 'toothset fit "
                     "--help'.\n",
                     2},
        program_case{"NoSuchLeverPosition",
                     {"fit", "--profile", "banjo.profile", "30:127:60", "--levers", "Q-X Z"},
                     "",
                     "toothset: --levers \"Q-X Z\": no such lever position; the box has Q-X B-D, "
                     "Q-X A-C, B1\nTry 'toothset fit --help'.\n",
                     2},
        program_case{"SolveTheLeadscrewThroughAPositionsRatio",
                     {"solve", "--profile", "banjo.profile", "30:127:60", "--levers", "b1", "--cut",
                      "32tpi"},
                     "train:      30:127:60\n"
                     "ratio:      1/2 = 0.5\n"
                     "cut:        32 tpi\n"
                     "levers:     B1\n"
                     "leadscrew:  6.35 mm = 4 tpi\n",
                     "",
                     0},
        program_case{"BuyOnEveryPosition",
                     {"buy", "--profile", "14x40-gearbox", "--threads", "1mm,1.25mm,1.75mm,0.8mm",
                      "-n", "2"},
                     "leadscrew:  4 tpi\n"
                     "gears:      7, trains of 1 to 2 pairs\n"
                     "gearbox:    24 lever positions, standard gears 30:127:60\n"
                     "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
                     "threads:    4, 3 within with the gears at hand\n"
                     "candidates: one gear of 18 to 130 teeth\n"
                     "\n"
                     "rank  buy  within  gain  pairs  error sum  newly within\n"
                     "   1  129       4    +1      5   0.1555 %  0.8mm\n"
                     "   2  34        4    +1      5   0.1897 %  0.8mm\n",
                     "",
                     0},
        program_case{"AMisprintedEntryIsNamed",
                     {"find", "--profile", "misprint.profile", "-t", "8tpi"},
                     "",
                     "toothset: profile of \"misprint.profile\": gearbox: the plate's 11-3/8 at "
                     "R-X B-D does not agree with its other entries\n",
                     1}),
    [](const testing::TestParamInfo<program_case>& i) { return std::string(i.param.name); });

// With no gear list at all, a box lathe's change gears go on only as its
// plate has them, and the answer is the plate's entry; a default list
// there, or one named, is read as always.
TEST(GearboxProgram, TheStandardGearsAloneWhereNoGearListIsGiven) {
  // Six gears now, not seven: 30, 60 and 127 with the 57, 65 and 69 that the plate names, and no
  // 120. 13 tpi is still exact, as 30/65 * 2/3 = 4/13 of a turn of the leadscrew for P-X A-C. 1.5
  // mm has to make do with the plate's entry on the 57: 6.35 * 30/57 * 4/9 = 1.4854 mm, which is
  // 0.9747 % short and so outside the 0.1 %.
  const std::string chart =
      "leadscrew:  4 tpi\n"
      "gears:      6, trains of 1 to 2 pairs\n"
      "gearbox:    24 lever positions, standard gears 30:127:60; the plate's gears alone (no gear "
      "list)\n"
      "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
      "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
      "\n"
      "series   thread  pitch   levers   gears          error  within\n"
      "threads  8tpi    8 tpi   Q-X B-D                 exact  yes\n"
      "threads  13tpi   13 tpi  P-X A-C  30:127:65      exact  yes\n"
      "threads  1.5mm   1.5 mm  T-Z A-C  30:127:57  -0.9747 %  no\n"
      "\n"
      "gears blank: the standard change gears.\n";
  // Used by the first three blocks, which differ only in which gear list is there or named; what
  // changes between their answers is due to the list alone. It holds no -g, since that is the
  // point in question.
  const std::vector<std::string> args = {"chart", "--profile", "14x40-gearbox", "--threads",
                                         "8tpi,13tpi,1.5mm"};
  {
    // Left empty, so there is neither a list named on the command line nor a default one to pick
    // up. Each block makes its own directory, or the list written by one would be found by the
    // next.
    temp_dir dir;
    const run_result r = run_toothset_with(dir, args);
    // Compared whole, because the note "the plate's gears alone" in the heading matters as much as
    // the rows: it tells the user why 1.5 mm comes out so far off.
    EXPECT_EQ(r.console, chart);
    EXPECT_EQ(r.errors, "");
    // A thread that is not within the accuracy is still an answer, so the row marked "no" does not
    // turn into a failure.
    EXPECT_EQ(r.status, 0);
  }
  {
    // The list's 127/120 cuts 1.5 mm exactly, as the plate alone does not.
    temp_dir dir;
    // The name the program looks for by itself: no -g is given in this run, yet the list is read.
    // The slash puts 127 and 120 on as one part, which the exact metric train needs.
    dir.write("TOOTHSET.DAT", "30\n60\n127/120\n");
    const run_result r = run_toothset_with(dir, args);
    // Just the row that the list alters is looked for, since the heading changes as well with
    // another list. 30:127-120:60 gives 60/127, and Q-X A-C's 1/2 makes 6.35 * 60/127 * 1/2 = 1.5
    // mm. The spaces belong to the match: the column is as wide as its widest train, so another
    // thread in the arguments could move them and fail the test. The whole output is printed when
    // that happens.
    EXPECT_NE(r.console.find("threads  1.5mm   1.5 mm  Q-X A-C  30:127-120:60     exact  yes\n"),
              std::string::npos)
        << r.console;
    EXPECT_EQ(r.status, 0);
  }
  {
    // Empty again, as in the first block, so the file named below does not exist.
    temp_dir dir;
    std::vector<std::string> named = args;
    // The default name given outright. A missing default list is passed over, but a list that was
    // asked for must be there, even under the same name; falling back on the plate's gears would
    // hide a mistyped file name.
    named.insert(named.end(), {"-g", "TOOTHSET.DAT"});
    const run_result r = run_toothset_with(dir, named);
    // Nothing may be printed before the refusal, not even the heading of the chart.
    EXPECT_EQ(r.console, "");
    // The middle of the message is the system's own wording for a missing file, so the comparison
    // holds where the C library words it this way.
    EXPECT_EQ(r.errors,
              "toothset: cannot read the gear list \"TOOTHSET.DAT\": No such file or directory; -g "
              "FILE names another\n");
    // 1, as for the misprinted plate, and not the 2 of a refused argument: the command line is
    // well formed and the file is what fails.
    EXPECT_EQ(r.status, 1);
  }
  {
    // buy asks what to add to them: the standard gears are free to change.
    temp_dir dir;
    // No list here either, but buy does not count the 57, 65 and 69 of the plate as owned;
    // otherwise the 69 could not be offered as something to buy.
    const run_result r = run_toothset_with(
        dir, {"buy", "--profile", "14x40-gearbox", "--threads", "13tpi,11.5tpi", "-n", "1"});
    // The 69 makes 11.5 tpi exact: 30/69 * 0.8 = 4/11.5 at R-X B-D. 13 tpi would want a 65 and
    // stays outside, so 1 of the 2 threads is within, and the 0.3019 % left over is its error.
    EXPECT_NE(r.console.find("   1  69        1    +1      1   0.3019 %  11.5tpi\n"),
              std::string::npos)
        << r.console;
    // Checked apart from the row, because a run could print the right row and still end in
    // failure.
    EXPECT_EQ(r.status, 0);
  }
  {
    // A lathe without a box still wants its gear list.
    temp_dir dir;
    // The mini-lathe profile has no gearbox lines, hence no plate to take gears from, and the
    // fallback of the first block does not apply.
    const run_result r = run_toothset_with(dir, {"find", "--profile", "mini-lathe", "-t", "1mm"});
    // The status alone is checked, so the wording of the refusal can change without touching this
    // test.
    EXPECT_EQ(r.status, 1);
  }
}

}  // namespace
