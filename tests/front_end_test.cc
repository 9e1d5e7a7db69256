// The front end as a user meets it: the built program run with a command
// line in a fresh directory with its own gear list; standard output,
// standard error and the exit status compared whole, and no report file
// left behind.
#include "frontend/cli/front_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cli/command_line.h"
#include "frontend/cli/help.h"
#include "tests/fake_disk.h"
#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

// The 8x14 bench lathe's change gears, its leadscrew in the header.
const char kLatheGears[] =
    "Change gears of an 8x14 bench lathe.\n"
    "leadscrew: 8 tpi\n"
    "STARTOFDATA\n"
    "30\n35\n40\n45\n48\n50\n60\n66\n68\n70\n70\n72\n75\n80\n90\n100\n"
    "ENDOFDATA\n";

// One command line and what it must give. The texts are plain pointers, so a text built at run
// time has to be kept in a named string that outlives the table.
struct cli_case {
  std::vector<std::string> args;
  const char* out;
  const char* err;
  int status;
};

// Runs the program once in a directory of its own, with the bench lathe's gears unless the test
// gives others. An output file, when named, takes the place of the captured standard output.
run_result run(const std::vector<std::string>& args, const std::string& gears = kLatheGears,
               const char* output_file = nullptr) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears);
  return run_toothset_with(dir, args, "", output_file);
}

// Runs a table of command lines on one gear list. The table comes as a pointer and a count, so
// tests can pass local arrays of any length with std::size.
void expect_runs(const cli_case* cases, size_t count, const std::string& gears = kLatheGears) {
  for (size_t i = 0; i < count; ++i) {
    const cli_case& c = cases[i];
    std::string line;
    // Joins the arguments into the command line as typed, so that a failure tells which row it
    // was.
    for (const std::string& a : c.args) line += " " + a;
    SCOPED_TRACE("toothset" + line);
    // A new directory for each row, as run() makes one every time.
    const run_result r = run(c.args, gears);
    EXPECT_EQ(r.console, c.out);
    EXPECT_EQ(r.errors, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.report, "<missing>");  // nothing here writes TOOTHSET.OUT
  }
}

// The leadscrew of 8 tpi is 3.175 mm, so 1.5 mm needs 1.5/3.175 = 60/127. The train 30:60-68:72
// gives 2040/4320 = 0.472222, which cuts 1.499306 mm, 0.0463 % short. For a thread in tpi the sign
// still follows the lead: 19.99 tpi is fewer threads to the inch than 20, a longer lead, and so a
// plus.
TEST(FrontEnd, Find) {
  // When no train is within -a, only the nearest is given, although -n asks for three. The table
  // says so in its own text; with --csv the notice goes to standard error, so that standard output
  // stays plain rows. The status is 0 both times.
  const cli_case cases[] = {
      {{"find", "-t", "1.5mm", "-n", "3"},
       "target:     thread 1.5 mm\n"
       "leadscrew:  8 tpi\n"
       "ratio:      60/127 = 0.4724409449\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven         ratio        pitch      error\n"
       "   1  30:60-68:72  30 68    60 72   0.4722222222  1.499306 mm  -0.0463 %\n"
       "   2  30:48-68:90  30 68    48 90   0.4722222222  1.499306 mm  -0.0463 %\n"
       "   3  35:70-68:72  35 68    70 72   0.4722222222  1.499306 mm  -0.0463 %\n",
       "",
       0},
      {{"find", "--thread=20tpi", "--leadscrew", "1.5 mm", "-n2", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n"
       "1,2,\"48 60\",\"50 68\",48:50-60:68,0.8470588235294118,19.99074074074074,"
       "+0.04631773969430292\n"
       "2,2,\"40 72\",\"50 68\",40:50-72:68,0.8470588235294118,19.99074074074074,"
       "+0.04631773969430292\n",
       "",
       0},
      {{"find", "-r", "127/60", "-n", "3", "-p", "1"},
       "target:     ratio 127/60\n"
       "ratio:      127/60 = 2.116666667\n"
       "gears:      16, trains of 1 pair\n"
       "accuracy:   none given (-a PERCENT): the nearest trains, the best 1.237 % off\n"
       "\n"
       "rank  train   drivers  driven        ratio     error\n"
       "   1  75:35   75       35      2.142857143  +1.237 %\n"
       "   2  100:48  100      48      2.083333333  -1.575 %\n"
       "   3  72:35   72       35      2.057142857  -2.812 %\n",
       "",
       0},
      {{"find", "-t", "1.5mm", "-a", "0.01", "-n", "3"},
       "target:     thread 1.5 mm\n"
       "leadscrew:  8 tpi\n"
       "ratio:      60/127 = 0.4724409449\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "accuracy:   0.01 %\n"
       "\n"
       "No train is within 0.01 %; the nearest:\n"
       "\n"
       "rank  train        drivers  driven         ratio        pitch      error\n"
       "   1  30:60-68:72  30 68    60 72   0.4722222222  1.499306 mm  -0.0463 %\n",
       "",
       0},
      {{"find", "-t", "1.5mm", "-a", "0.01", "-n", "3", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n"
       "1,2,\"30 68\",\"60 72\",30:60-68:72,0.4722222222222222,1.4993055555555554,"
       "-0.046296296296296294\n",
       "toothset: no train is within 0.01 %; the nearest is shown\n",
       0},
  };
  expect_runs(cases, std::size(cases));
}

// Names stand for pitches: M6 is 1 mm, so 1/3.175 = 40/127, and 1/4 UNC is 20 tpi, so 8/20 = 2/5.
// With two starts the gears cut the lead: 68:72 gives 0.944444 * 3.175 = 2.998611 mm, and half of
// that is the 1.499306 mm in the pitch column.
TEST(FrontEnd, TargetsAsPeopleWriteThem) {
  // A target given twice is a usage error even across different values, while --series and
  // --threads add up. In the last row "ME" and "me" are one series, charted once, and the threads
  // follow it in the order given.
  const cli_case cases[] = {
      {{"find", "-t", "M6", "-n", "2"},
       "target:     thread M6, 1 mm\n"
       "leadscrew:  8 tpi\n"
       "ratio:      40/127 = 0.3149606299\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train         drivers  driven  ratio        pitch      error\n"
       "   1  35:50-45:100  35 45    50 100  0.315  1.000125 mm  +0.0125 %\n"
       "   2  35:80-72:100  35 72    80 100  0.315  1.000125 mm  +0.0125 %\n",
       "",
       0},
      {{"find", "-t", "1/4 UNC", "-n", "1"},
       "target:     thread 1/4 UNC, 20 tpi\n"
       "leadscrew:  8 tpi\n"
       "ratio:      2/5 = 0.4\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train  drivers  driven  ratio   pitch  error\n"
       "   1  30:75  30       75        0.4  20 tpi  exact\n",
       "",
       0},
      // A decimal comma, and two starts: the gears cut the lead, 3 mm; the
      // pitch column is what one start comes to.
      {{"find", "-t", "1,5mm", "--starts", "2", "-n", "2"},
       "target:     thread 1.5 mm, 2 starts: lead 3 mm\n"
       "leadscrew:  8 tpi\n"
       "ratio:      120/127 = 0.9448818898\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven         ratio        pitch      error\n"
       "   1  68:72        68       72      0.9444444444  1.499306 mm  -0.0463 %\n"
       "   2  30:45-68:48  30 68    45 48   0.9444444444  1.499306 mm  -0.0463 %\n",
       "",
       0},
      // 0BA, the largest BA size; M3.5 and M18, coarse sizes of second
      // choice; a series written close up to the size; a blank after a pitch.
      {{"find", "-t", "0BA", "-n", "1"},
       "target:     thread 0BA, 1 mm\n"
       "leadscrew:  8 tpi\n"
       "ratio:      40/127 = 0.3149606299\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train         drivers  driven  ratio        pitch      error\n"
       "   1  35:50-45:100  35 45    50 100  0.315  1.000125 mm  +0.0125 %\n",
       "",
       0},
      {{"chart", "--threads", "0 BA,M3.5"},
       "leadscrew:  8 tpi\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
       "\n"
       "series   thread  pitch   train             error  within\n"
       "threads  0 BA    1 mm    35:50-45:100  +0.0125 %  yes\n"
       "threads  M3.5    0.6 mm  30:70-35:80   -0.7812 %  no\n",
       "",
       0},
      {{"find", "-t", "M18", "-n", "1"},
       "target:     thread M18, 2.5 mm\n"
       "leadscrew:  8 tpi\n"
       "ratio:      100/127 = 0.7874015748\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven   ratio        pitch      error\n"
       "   1  35:40-45:50  35 45    40 50   0.7875  2.500313 mm  +0.0125 %\n",
       "",
       0},
      {{"find", "-t", "1/2BSW", "-n", "1"},
       "target:     thread 1/2 BSW, 12 tpi\n"
       "leadscrew:  8 tpi\n"
       "ratio:      2/3 = 0.6666666667\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train  drivers  driven         ratio   pitch  error\n"
       "   1  30:45  30       45      0.6666666667  12 tpi  exact\n",
       "",
       0},
      {{"find", "-t", "1.5 mm ", "-n", "1"},
       "target:     thread 1.5 mm\n"
       "leadscrew:  8 tpi\n"
       "ratio:      60/127 = 0.4724409449\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven         ratio        pitch      error\n"
       "   1  30:60-68:72  30 68    60 72   0.4722222222  1.499306 mm  -0.0463 %\n",
       "",
       0},
      {{"find", "-t", "M9"},
       "",
       "toothset: --thread \"M9\": no such thread; the nearest are M8 and M10\n"
       "Try 'toothset find --help'.\n",
       2},
      {{"find", "-t", "1mm", "-t", "2mm"},
       "",
       "toothset: --thread \"2mm\": the thread is given twice, also as --thread \"1mm\"\n"
       "Try 'toothset find --help'.\n",
       2},
      {{"find", "-r", "1", "-r", "2"},
       "",
       "toothset: --ratio \"2\": the ratio is given twice, also as --ratio \"1\"\n"
       "Try 'toothset find --help'.\n",
       2},
      {{"find", "-r", "2", "-l", "8"},
       "",
       "toothset: --leadscrew \"8\": the pitch needs its unit (such as 3mm, 8tpi)\n"
       "Try 'toothset find --help'.\n",
       2},
      // Series in any case; repeated list options add up, a series once.
      {{"chart", "-s", "ME", "-s", "me", "--threads", "M6", "--threads", "1/4-20"},
       "leadscrew:  8 tpi\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
       "\n"
       "series   thread  pitch   train             error  within\n"
       "me       ME 32   32 tpi  30:60-35:70       exact  yes\n"
       "me       ME 40   40 tpi  30:70-35:75       exact  yes\n"
       "threads  M6      1 mm    35:50-45:100  +0.0125 %  yes\n"
       "threads  1/4-20  20 tpi  30:75             exact  yes\n",
       "",
       0},
  };
  expect_runs(cases, std::size(cases));
}

// Twenty nines after the point round to 1.0 as a double, so the value has to be kept as the
// fraction shown. A train of exactly 1 is then too long by one part in 10^20, which is 1e-18 %,
// and with -a 0 it is not accepted. The refused value has 31 significant digits, one more than is
// allowed.
TEST(FrontEnd, LongDecimalsAreExact) {
  // 0.99999999999999999999 is just below 1: no train of ratio 1 gives it.
  const cli_case cases[] = {
      {{"find", "-r", "0.99999999999999999999", "-n", "2"},
       "target:     ratio 0.99999999999999999999\n"
       "ratio:      99999999999999999999/100000000000000000000 = 1\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven  ratio     error\n"
       "   1  70:70        70       70          1  +1e-18 %\n"
       "   2  30:40-60:45  30 60    40 45       1  +1e-18 %\n",
       "",
       0},
      {{"find", "-r", "0.99999999999999999999", "-n", "2", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n"
       "1,1,70,70,70:70,1,,+1e-18\n"
       "2,2,\"30 60\",\"40 45\",30:40-60:45,1,,+1e-18\n",
       "",
       0},
      {{"find", "-r", "0.99999999999999999999", "-a", "0"},
       "target:     ratio 0.99999999999999999999\n"
       "ratio:      99999999999999999999/100000000000000000000 = 1\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "accuracy:   0 %\n"
       "\n"
       "No train is within 0 %; the nearest:\n"
       "\n"
       "rank  train  drivers  driven  ratio     error\n"
       "   1  70:70  70       70          1  +1e-18 %\n",
       "",
       0},
      {{"find", "-r", "0.4724409448818897637795275590551"},
       "",
       "toothset: --ratio \"0.4724409448818897637795275590551\": more than 30 significant "
       "digits\n"
       "Try 'toothset find --help'.\n",
       2},
  };
  expect_runs(cases, std::size(cases));
}

// Ratios at both ends of what a double can hold. The rule is that a target whose ratio or whose
// errors cannot be given as finite numbers is a usage error, and that no row prints inf or a nan.
TEST(FrontEnd, TargetsBeyondADoubleAreOutOfRange) {
  // 10^307, still under the largest double of about 1.8e308, so it is a valid target. Every train
  // is next to nothing beside it, and its error rounds to -100 %.
  const std::string huge = "1" + std::string(307, '0');
  // 1e-318, below the smallest normal double of about 2.2e-308, where digits are already being
  // lost.
  const std::string tiny = "0." + std::string(317, '0') + "1";       // subnormal
  // 1e-330, below the smallest subnormal of about 4.9e-324, so that as a double the target would
  // be zero.
  const std::string vanishing = "0." + std::string(329, '0') + "1";  // rounds to 0
  // 3e-308 is itself a normal double, but the errors are not finite. Even the smallest two-pair
  // ratio of these gears, 30*35/(90*100) = 0.1167, is 3.9e306 times too large, and as a percentage
  // that is 3.9e308, over the largest double.
  const std::string small = "0." + std::string(307, '0') + "3";      // errors overflow
  // The message repeats the first 60 characters of the value.
  const std::string out = "...\": the ratio is out of range\nTry 'toothset find --help'.\n";
  // These three strings are named because the table below keeps only pointers into them.
  const std::string e_tiny = "toothset: --ratio \"" + tiny.substr(0, 60) + out;
  const std::string e_vanishing = "toothset: --ratio \"" + vanishing.substr(0, 60) + out;
  const std::string e_small = "toothset: --ratio \"" + small.substr(0, 60) + out;
  const cli_case cases[] = {
      // Errors of about -100 %, not -inf.
      {{"find", "-r", huge, "-n", "2"},
       "target:     ratio 1e+307\n"
       "ratio:      1e+307 (not exact)\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "accuracy:   none given (-a PERCENT): the nearest trains, the best 100 % off\n"
       "\n"
       "rank  train  drivers  driven         ratio   error\n"
       "   1  30:35  30       35      0.8571428571  -100 %\n"
       "   2  35:30  35       30       1.166666667  -100 %\n",
       "",
       0},
      {{"find", "-r", tiny}, "", e_tiny.c_str(), 2},
      {{"find", "-r", vanishing}, "", e_vanishing.c_str(), 2},
      {{"find", "-r", small, "-n", "1"}, "", e_small.c_str(), 2},
  };
  expect_runs(cases, std::size(cases));
}

// The train gives 80/60 on a leadscrew of 16 tpi, a lead of 1/12 inch, which is two starts of 24
// tpi. The idler 50 joins the two gears without changing the ratio.
TEST(FrontEnd, FitTakesTheThreadAsFindDoes) {
  // A mini lathe's profile in the gear list's header.
  const std::string gears =
      "A mini lathe.\n"
      "leadscrew: 16 tpi\nmodule: 1\ncentres: 82 mm\nstuds: 1\nstud-reach: 44 to 110 mm\n"
      "shaft: 12 mm\naxle-shaft: 16 mm\nclearance: 1 mm\n"
      "STARTOFDATA\n20\n20\n21\n30\n35\n40\n40\n45\n50\n55\n57\n60\n65\n80\n80\nENDOFDATA\n";
  // Two starts of 24 tpi: a lead of 12 tpi, 4/3 on the 16 tpi leadscrew.
  const cli_case cases[] = {
      {{"fit", "-t", "1/2-24", "--starts", "2", "80:60"},
       "train:      80:50:60 (80:60 as it goes on)\n"
       "gears:      A 80  idler 50  D 60\n"
       "ratio:      1.333333333\n"
       "cuts:       24 tpi (leadscrew 16 tpi)\n"
       "error:      exact of 24 tpi, 2 starts\n"
       "stud 1:     x -43.5 mm, y 33.7 mm\n"
       "\n"
       "check  subject                               value          limit  unit   result\n"
       "meets  stud 1                                 82.0  10.0 to 120.0  mm     ok\n"
       "studs  studs                                     1      at most 1  studs  ok\n"
       "bore   50 on stud 1                           47.5  at least 12.0  mm     ok\n"
       "reach  stud 1                                 55.0  44.0 to 110.0  mm     ok\n"
       "shaft  80 on the axle / the leadscrew         82.0  at least 48.0  mm     ok\n"
       "shaft  60 on the leadscrew / the axle         82.0  at least 40.0  mm     ok\n"
       "gear   80 on the axle / 60 on the leadscrew   82.0  at least 73.0  mm     ok\n"
       "\n"
       "It fits, with 9.0 mm of room.\n",
       "",
       0},
      {{"fit", "-t", "M6", "-t", "1mm", "80:60"},
       "",
       "toothset: --thread \"1mm\": the thread is given twice, also as --thread \"M6\"\n"
       "Try 'toothset fit --help'.\n",
       2},
  };
  // Passes the list with the mini lathe's header: the bench lathe's default describes no banjo to
  // fit a train on.
  expect_runs(cases, std::size(cases), gears);
}

// A module thread has a pitch of pi times the module: pi/3 = 1.047198 on the 3 mm leadscrew, and
// 48*72/(50*66) = 1.047273 comes within 0.0072 %. The cuts column gives each result in the unit of
// its own thread. In the CSV, ME 32 on 8 tpi is 8/32 = 0.25, exactly 30*35/(60*70).
TEST(FrontEnd, Chart) {
  // --wide adds the drivers, driven, ratio and cuts columns, which takes the lines past 80
  // characters; the tests that follow hold the table without it to that width.
  const cli_case cases[] = {
      {{"chart", "-s", "me", "--threads", "0.5mm,module1", "-l", "3mm", "--wide"},
       "leadscrew:  3 mm\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
       "\n"
       "series   thread   pitch     train         drivers  driven         ratio             cuts  "
       "      error  within\n"
       "me       ME 32    32 tpi    30:68-45:75   30 45    68 75   0.2647058824     31.98519 tpi  "
       " +0.04632 %  yes\n"
       "me       ME 40    40 tpi    30:68-48:100  30 48    68 100  0.2117647059     39.98148 tpi  "
       " +0.04632 %  yes\n"
       "threads  0.5mm    0.5 mm    30:70-35:90   30 35    70 90   0.1666666667           0.5 mm  "
       "      exact  yes\n"
       "threads  module1  module 1  48:50-72:66   48 72    50 66    1.047272727  module 1.000072  "
       "+0.007179 %  yes\n",
       "",
       0},
      {{"chart", "-s", "me", "--csv"},
       "series,thread,pitch,pairs,drivers,driven,train,ratio,achieved,error_percent,within\n"
       "me,\"ME 32\",32tpi,2,\"30 35\",\"60 70\",30:60-35:70,0.25,32,0,yes\n"
       "me,\"ME 40\",40tpi,2,\"30 35\",\"70 75\",30:70-35:75,0.2,40,0,yes\n",
       "",
       0},
  };
  expect_runs(cases, std::size(cases));
}

// Every series charted on the mini lathe, placed or not, keeps to 80
// columns, and names every one of its threads.
TEST(FrontEnd, EverySeriesChartFitsEightyColumns) {
  // The bundled list is read from the source tree and not copied here, so the test follows any
  // change to it.
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/mini-lathe.gears", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string placed = bytes.str();
  // The same gears without the header. With no description of the lathe there is nothing to place
  // trains on, and the table has to keep its width in that form as well.
  const std::string unplaced = placed.substr(placed.find("STARTOFDATA"));
  for (const char* series :
       {"metric-coarse", "metric-fine", "unc", "unf", "bsw", "bsf", "bsp", "npt", "ba", "me"}) {
    // Pointers, so that the trace can tell the two lists apart by address.
    for (const std::string* gears : {&placed, &unplaced}) {
      SCOPED_TRACE(std::string(series) + (gears == &placed ? " placed" : ""));
      // The leadscrew is given on the command line because the list without its header names none.
      const run_result r = run({"chart", "-s", series, "-l", "16tpi", "-p", "3"}, *gears);
      // Stops here with the program's own message, as a failed run would have no table to check.
      ASSERT_EQ(r.status, 0) << r.errors;
      // The same chart as CSV. There each thread has a line of its own, while the table puts
      // threads of one pitch together, so the CSV serves as the full list of names.
      const run_result wide =
          run({"chart", "-s", series, "-l", "16tpi", "-p", "3", "--wide", "--csv"}, *gears);
      std::istringstream lines(r.console);
      for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
      // Each thread of the CSV (one line a thread) named in the table.
      std::istringstream rows(wide.console);
      std::string row;
      // Drops the column headings, which are no thread.
      std::getline(rows, row);
      while (std::getline(rows, row)) {
        std::string name = row.substr(row.find(',') + 1);
        // Takes the second field. Most thread names are quoted, as in me,"ME 32",32tpi, where the
        // text up to the closing quote is ME 32; an unquoted one ends at the next comma.
        name =
            name[0] == '"' ? name.substr(1, name.find('"', 1) - 1) : name.substr(0, name.find(','));
        // The blank in front asks for the name at the start of a word. A name with a blank of its
        // own has to stand on one line, since a line break inside it would not match.
        EXPECT_NE(r.console.find(" " + name), std::string::npos) << name;
      }
    }
  }
}

// The bundled mini lathe's chart as a new user asks for it, with no series
// named: metric-coarse and unc on 80 columns, every thread's train (as it
// goes on the banjo where it does) and whether it fits, threads of one
// pitch on one line, their names wrapped where they would widen the table
// past 80 columns.
TEST(FrontEnd, TheMiniLatheChartFitsEightyColumns) {
  // Opened in binary so that the program gets the file byte for byte.
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/mini-lathe.gears", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // No option at all: leadscrew, gears and the lathe's measures come from the list's header, and
  // the series are the default ones.
  const run_result r = run({"chart"}, bytes.str());
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 0);
  // "within" and "fits" are separate answers. M6 takes 21:20-30:50, 0.63 * 1.5875 = 1.000125 mm,
  // which is close enough but goes on in no arrangement; 4 mm is the other way round. A train with
  // three numbers has an idler in the middle: 40:80:50 is 40/50 = 0.8, and 16/0.8 = 20 tpi.
  EXPECT_EQ(r.console,
            "leadscrew:  16 tpi\n"
            "gears:      15, trains of 1 to 2 pairs\n"
            "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
            "series:     metric-coarse, unc (by default; see --series, --threads)\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
            "\n"
            "series         thread          pitch    train             error  within  fits\n"
            "metric-coarse  M1, M1.1, M1.2  0.25 mm  21:50-30:80   +0.0125 %  yes     yes\n"
            "metric-coarse  M1.4            0.3 mm   20:57-35:65  -0.02249 %  yes     yes\n"
            "metric-coarse  M1.6, M1.8      0.35 mm  21:50-30:57   +0.2632 %  no      no\n"
            "metric-coarse  M2              0.4 mm   20:65-45:55  -0.08741 %  yes     yes\n"
            "metric-coarse  M2.2, M2.5      0.45 mm  30:57-35:65  -0.02249 %  yes     yes\n"
            "metric-coarse  M3              0.5 mm   21:40-30:50   +0.0125 %  yes     no\n"
            "metric-coarse  M3.5            0.6 mm   35:57-40:65  -0.02249 %  yes     yes\n"
            "metric-coarse  M4              0.7 mm   35:55-45:65  -0.08741 %  yes     yes\n"
            "metric-coarse  M4.5            0.75 mm  21:40-45:50   +0.0125 %  yes     no\n"
            "metric-coarse  M5              0.8 mm   40:55-45:65  -0.08741 %  yes     yes\n"
            "metric-coarse  M6, M7          1 mm     21:20-30:50   +0.0125 %  yes     no\n"
            "metric-coarse  M8              1.25 mm  21:20-30:40   +0.0125 %  yes     no\n"
            "metric-coarse  M10             1.5 mm   21:20-45:50   +0.0125 %  yes     no\n"
            "metric-coarse  M12             1.75 mm  55:35-40:57   +0.0358 %  yes     yes\n"
            "metric-coarse  M14, M16        2 mm     21:20-60:50   +0.0125 %  yes     no\n"
            "metric-coarse  M18, M20, M22   2.5 mm   21:20-30:20   +0.0125 %  yes     no\n"
            "metric-coarse  M24, M27        3 mm     80:50-65:55  +0.06061 %  yes     yes\n"
            "metric-coarse  M30, M33        3.5 mm   65:21-57:80   +0.0287 %  yes     yes\n"
            "metric-coarse  M36, M39        4 mm     80:35-55:50   -0.2143 %  no      yes\n"
            "metric-coarse  M42, M45        4.5 mm   65:21-55:60  +0.09369 %  yes     yes\n"
            "metric-coarse  M48, M52        5 mm     21:20-60:20   +0.0125 %  yes     no\n"
            "metric-coarse  M56, M60        5.5 mm   80:21-50:55  -0.03935 %  yes     yes\n"
            "metric-coarse  M64             6 mm     65:21-55:45  +0.09369 %  yes     yes\n"
            "unc            #1              64 tpi   20:80:80          exact  yes     yes\n"
            "unc            #2              56 tpi   20:35-20:40       exact  yes     no\n"
            "unc            #3              48 tpi   20:80:60          exact  yes     yes\n"
            "unc            #4, #5          40 tpi   20:80:50          exact  yes     yes\n"
            "unc            #6, #8          32 tpi   20:80:40          exact  yes     yes\n"
            "unc            #10, #12        24 tpi   20:80:30          exact  yes     yes\n"
            "unc            1/4             20 tpi   40:80:50          exact  yes     yes\n"
            "unc            5/16            18 tpi   40:80:45          exact  yes     yes\n"
            "unc            3/8             16 tpi   20:80:20          exact  yes     yes\n"
            "unc            7/16            14 tpi   40:80:35          exact  yes     yes\n"
            "unc            1/2             13 tpi   80:40:65          exact  yes     yes\n"
            "unc            9/16            12 tpi   40:80:30          exact  yes     yes\n"
            "unc            5/8             11 tpi   80:57:55          exact  yes     yes\n"
            "unc            3/4             10 tpi   80:80:50          exact  yes     yes\n"
            "unc            7/8             9 tpi    80:80:45          exact  yes     yes\n"
            "unc            1               8 tpi    40:80:20          exact  yes     yes\n"
            "unc            1 1/8, 1 1/4    7 tpi    80:80:35          exact  yes     yes\n"
            "unc            1 3/8, 1 1/2    6 tpi    80:80:30          exact  yes     yes\n"
            "unc            1 3/4           5 tpi    80:20-40:50       exact  yes     yes\n"
            "unc            2               4.5 tpi  40:20-80:45       exact  yes     no\n"
            "\n"
            "fits no: no arrangement of the train goes on this lathe; --fit picks\n"
            "only trains that fit.\n");
  // The text above already fixes every line. This check still tells a line that is too long from
  // one that merely differs, should the expected table be changed.
  std::istringstream lines(r.console);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// On the command line -l 3mm takes the place of the header's 8 tpi and --fixed 1/2 that of its 2:
// 1.5/3 = 1/2, divided by the fixed 1/2, leaves 1 for the gears. The second row keeps the header's
// fixed gearing and so shows that each option replaces its own line alone.
TEST(FrontEnd, OptionsOverTheHeaderLines) {
  // Put in front of the list's free text: header lines may stand anywhere before STARTOFDATA.
  const std::string gears = std::string("fixed: 2\n") + kLatheGears;
  const cli_case cases[] = {
      {{"find", "-t", "1.5mm", "-l", "3mm", "--fixed", "1/2", "-n", "2"},
       "target:     thread 1.5 mm\n"
       "leadscrew:  3 mm\n"
       "fixed:      0.5\n"
       "ratio:      1\n"
       "gears:      16, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven  ratio   pitch  error\n"
       // Two gears of one size make a 1:1 train of one pair.
       "   1  70:70        70       70          1  1.5 mm  exact\n"
       "   2  30:40-60:45  30 60    40 45       1  1.5 mm  exact\n",
       "",
       0},
      // 1.5 mm on 3 mm behind the header's 2: 1/4.
      {{"find", "-t", "1.5mm", "-l", "3mm", "-n", "1", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n"
       "1,2,\"30 35\",\"60 70\",30:60-35:70,0.25,1.5,0\n",
       "",
       0},
  };
  expect_runs(cases, std::size(cases), gears);
}

// A --profile file's leadscrew and fixed gearing win over the gear list's,
// as its profile lines do; the command line wins over both.
TEST(FrontEnd, AProfileFileOverTheListTheCommandLineOverBoth) {
  // Both runs share this directory and its files, so the options on the second command line are
  // all that differs.
  temp_dir dir;
  dir.write("TOOTHSET.DAT", std::string("fixed: 2\n") + kLatheGears);
  dir.write("P", "leadscrew: 3 mm\nfixed: 1/2\n");
  // 1.5 mm on the profile's 3 mm is 1/2, and its fixed 1/2 leaves a ratio of 1 for the gears. With
  // the list's 8 tpi and 2 the ratio would be 30/127.
  const run_result file =
      run_toothset_with(dir, {"find", "-t", "1.5mm", "-n", "1", "--profile", "P"});
  EXPECT_EQ(file.console,
            "target:     thread 1.5 mm\n"
            "leadscrew:  3 mm\n"
            "fixed:      0.5\n"
            "ratio:      1\n"
            "gears:      16, trains of 1 to 2 pairs\n"
            "\n"
            "rank  train  drivers  driven  ratio   pitch  error\n"
            "   1  70:70  70       70          1  1.5 mm  exact\n");
  EXPECT_EQ(file.errors, "");
  EXPECT_EQ(file.status, 0);
  // Now 1.5/2 = 3/4 with a fixed gearing of 1. The heading has no "fixed:" line then, as a gearing
  // of 1 changes nothing.
  const run_result line = run_toothset_with(
      dir, {"find", "-t", "1.5mm", "-n", "1", "--profile", "P", "-l", "2mm", "--fixed", "1"});
  EXPECT_EQ(line.console,
            "target:     thread 1.5 mm\n"
            "leadscrew:  2 mm\n"
            "ratio:      3/4 = 0.75\n"
            "gears:      16, trains of 1 to 2 pairs\n"
            "\n"
            "rank  train  drivers  driven  ratio   pitch  error\n"
            "   1  30:40  30       40       0.75  1.5 mm  exact\n");
  EXPECT_EQ(line.errors, "");
  EXPECT_EQ(line.status, 0);
}

// A list may note its module and its axle gear without the rest of a
// profile: find and chart need none, and search from the axle gear; fit
// needs a whole one.
TEST(FrontEnd, AListThatNotesPartOfAProfileNeedsNoMore) {
  // The axle gear is not among the four gears of the list, and the heading counts it separately.
  // Each train expected below has the 40 among its drivers though the list holds no 40:
  // 30:20-40:60 is 1200/1200 = 1.
  const std::string gears = "module: 1\naxle-gear: 40\nSTARTOFDATA\n20\n30\n50\n60\n";
  // The fit names the centres as the first thing missing and ends with 1, since the gap is in the
  // file and not on the command line.
  const cli_case cases[] = {
      {{"find", "-r", "1", "-n", "2"},
       "target:     ratio 1\n"
       "ratio:      1\n"
       "gears:      4 and the axle gear, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven        ratio     error\n"
       "   1  30:20-40:60  30 40    20 60             1     exact\n"
       "   2  40:30-50:60  40 50    30 60   1.111111111  +11.11 %\n",
       "",
       0},
      {{"chart", "--threads", "1mm", "-l", "2mm", "--csv"},
       "series,thread,pitch,pairs,drivers,driven,train,ratio,achieved,error_percent,within\n"
       "threads,1mm,1mm,2,\"20 40\",\"30 50\",20:30-40:50,0.5333333333333333,1.0666666666666667,"
       "+6.666666666666667,no\n",
       "",
       0},
      {{"fit", "40:50"},
       "",
       "toothset: profile of \"TOOTHSET.DAT\": centres: missing: give the distance from the "
       "driving axle to the leadscrew\n",
       1},
  };
  expect_runs(cases, std::size(cases), gears);
}

// A refused profile exits 1 whatever finds the fault: a line that cannot
// be read, or lines that make no whole lathe or do not agree.
TEST(FrontEnd, ARefusedProfileExitsOneWhateverFindsTheFault) {
  // A complete profile on its own, so that the last two cases fail through their added line only.
  const std::string whole = "module: 1\ncentres: 82 mm\nstud-reach: 40 to 110 mm\nshaft: 12 mm\n";
  // The first case has a line that cannot be read and gets the line's number and a closing count.
  // In the others every line reads well, and the message names the key that is missing or does not
  // agree.
  const struct {
    std::string profile;
    const char* err;
  } cases[] = {
      {"module: 1\ncentres: 82\nstud-reach: 40 to 110 mm\nshaft: 12 mm\n",
       "toothset: P:2: centres: not a length such as 82 mm or 3.25 in\n"
       "toothset: the profile \"P\" is refused: 1 line cannot be read\n"},
      {"module: 1\ncentres: 82 mm\nshaft: 12 mm\n",
       "toothset: profile of \"P\": stud-reach: missing: give how near and how far a stud "
       "stands from the leadscrew (stud-reach: 40 to 115 mm)\n"},
      {whole + "obstacle: 0 0 5 mm planes 3\n",
       "toothset: profile of \"P\": obstacle: plane 3 on a lathe of 2 planes\n"},
      {whole + "axle-planes: 3\n",
       "toothset: profile of \"P\": axle-planes: plane 3 on a lathe of 2 planes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    temp_dir dir;
    dir.write("TOOTHSET.DAT", kLatheGears);
    dir.write("P", c.profile);
    // The same command for each case. The gear list is good, so the refusal can only be the
    // profile's.
    const run_result r = run_toothset_with(dir, {"fit", "--profile", "P", "30:60"});
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.errors, c.err);
    EXPECT_EQ(r.status, 1);
  }
}

// Each way a command ends, through the front end on a fake disk and a
// fake search: the exit status of its kind, and what goes where.
TEST(FrontEnd, EachEndingKeepsItsKindAndExitStatus) {
  // One ending of a command. It needs only to be known whether there was a report, since its text
  // is compared in the tests that run the program.
  struct ending_case {
    std::vector<std::string> args;
    bool search_stops;
    const char* err;
    int status;
    bool out;  // a report on standard output
  };
  // 1e-318 again, long enough that the message repeats only the first 60 characters and then
  // "...".
  const std::string tiny = "0." + std::string(317, '0') + "1";
  const std::string e_tiny = "toothset: --ratio \"" + tiny.substr(0, 60) +
                             "...\": the ratio is out of range\nTry 'toothset find --help'.\n";
  // A stopped search ends with 130, which is what a shell gives for a run ended by SIGINT (128 +
  // 2). A file that cannot be read ends with 1 and a target out of range with 2.
  const ending_case cases[] = {
      {{"find", "-r", "2"}, false, "", 0, true},
      // A stop is no usage error: nothing written, no hint.
      {{"find", "-r", "2"}, true, "", 130, false},
      {{"chart", "-s", "ba"}, true, "", 130, false},
      {{"find", "-r", "2", "-g", "MISSING"},
       false,
       "toothset: cannot read the gear list \"MISSING\": No such file or directory; -g FILE "
       "names another\n",
       1,
       false},
      // A target the command finds out of range is a usage error.
      {{"find", "-r", tiny}, false, e_tiny.c_str(), 2, false},
  };
  for (const ending_case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.search_stops ? " stopped" : ""));
    // A disk for each case that holds the gear list alone, so that the name MISSING is not found
    // on it.
    testing_support::fake_disk disk;
    disk.files["TOOTHSET.DAT"] = kLatheGears;
    std::string out, err;
    // The front end gets its disk and both outputs from here and runs inside the test. The first
    // function stands for standard output and reports success by returning true; the second
    // collects the messages.
    front_end_env env{
        disk,
        [&out](std::string_view text, std::string&) {
          out += text;
          return true;
        },
        [&err](std::string_view text) { err += text; },
        {},
        nullptr,
        {},
    };
    // Stands in for the search of find. It ignores what it is asked and answers at once with no
    // trains, and with the stop flag of the case. This brings about a stop without a signal or any
    // timing.
    env.search.find = [&c](const std::vector<int>&, const target_ratio&, const split_query&,
                           const progress_fn&, const split_rules&) {
      return split_result{{}, c.search_stops};
    };
    // The same for chart, which asks for one pick at a time.
    env.search.pick = [&c](const std::vector<int>&, const target_ratio&, int, double,
                           const progress_fn&, const split_rules&) {
      chart_pick p;
      p.stopped = c.search_stops;
      return p;
    };
    EXPECT_EQ(run_front_end(c.args, env), c.status);
    EXPECT_EQ(err, c.err);
    // Compares only whether anything was written. A stopped run must leave standard output empty
    // and not hold a heading without its table.
    EXPECT_EQ(!out.empty(), c.out) << out;
  }
}

// The table's own output column does not serve here: the help is compared with help_text(), so a
// new wording needs no change in this test.
TEST(FrontEnd, HelpAndVersion) {
  const cli_case cases[] = {
      {{"--version"}, kVersionText, "", 0}, {{"-h"}, "", "", 0},          {{"--help"}, "", "", 0},
      {{"find", "--help"}, "", "", 0},      {{"chart", "-h"}, "", "", 0},
  };
  for (const cli_case& c : cases) {
    // Runs with an empty gear list, which a search would refuse. Help and version have to answer
    // without one.
    const run_result r = run(c.args, "");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
    if (c.args[0] == "--version") {
      EXPECT_EQ(r.console, kVersionText);
    } else {
      // A help option alone asks for the program's help; after a command it asks for that
      // command's. Passing no command to help_text() stands for the first.
      const bool program = c.args.size() == 1;
      EXPECT_EQ(r.console,
                help_text(program ? std::nullopt
                                  : std::optional<command>(c.args[0] == "find" ? command::find
                                                                               : command::chart)));
    }
  }
}

// Each message names the option and repeats its value, then points to the help that applies: that
// of the command, or the program's when the command itself is unknown. Where the choices are few,
// the message lists them.
TEST(FrontEnd, UsageErrorsExitTwoWithNothingWritten) {
  const cli_case cases[] = {
      {{"grind"}, "", "toothset: unknown command \"grind\"\nTry 'toothset --help'.\n", 2},
      {{"find", "-t", "1.5mm", "-p", "11"},
       "",
       "toothset: --pairs \"11\": a train has 1 to 10 pairs\nTry 'toothset find --help'.\n",
       2},
      {{"find", "-t", "1.5"},
       "",
       "toothset: --thread \"1.5\": the pitch needs its unit (such as 1.5mm, 20tpi, module1.5, "
       "dp16)\nTry 'toothset find --help'.\n",
       2},
      {{"chart", "-s", "whitworth"},
       "",
       "toothset: --series \"whitworth\": no such series (metric-coarse, metric-fine, unc, unf, "
       "bsw, bsf, bsp, npt, ba, me)\nTry 'toothset chart --help'.\n",
       2},
      {{"find", "-r", "2", "-a", "-1"},
       "",
       "toothset: --accuracy \"-1\": the accuracy must not be negative\n"
       "Try 'toothset find --help'.\n",
       2},
  };
  expect_runs(cases, std::size(cases));
}

// A pitch can be turned into a gear ratio only with a leadscrew, so a thread without one is
// refused. The last row shows that a plain ratio needs none: its pitch field stays empty, and
// 40:30 against 3/4 is 1.3333/0.75, or 77.78 % over.
TEST(FrontEnd, AThreadNeedsALeadscrew) {
  const std::string no_header = "STARTOFDATA\n30\n40\n";
  const cli_case cases[] = {
      {{"find", "-t", "1.5mm"},
       "",
       "toothset: --thread \"1.5mm\": no leadscrew; give --leadscrew PITCH or a \"leadscrew:\" "
       "line before STARTOFDATA in \"TOOTHSET.DAT\"\nTry 'toothset find --help'.\n",
       2},
      {{"chart", "-s", "me"},
       "",
       "toothset: chart: no leadscrew; give --leadscrew PITCH or a \"leadscrew:\" line before "
       "STARTOFDATA in \"TOOTHSET.DAT\"\nTry 'toothset chart --help'.\n",
       2},
      {{"find", "-r", "3/4", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n1,1,30,40,30:40,0.75,,0\n"
       "2,1,40,30,40:30,1.3333333333333333,,+77.77777777777777\n",
       "",
       0},
  };
  expect_runs(cases, std::size(cases), no_header);
}

// The same list with and without --lenient: the same two lines are named each time, but only the
// strict run is refused.
TEST(FrontEnd, GearListProblems) {
  // Lines that are no tooth count are named; lenient, they are left out and
  // the rest is used.
  const std::string some_bad =
      "STARTOFDATA\n"
      "30\n"
      "forty teeth\n"
      "0\n"
      "; a remark of any length " +
      std::string(100, '-') +
      "\n"
      "40\n";
  cli_case cases[] = {
      {{"find", "-r", "3/4", "--csv", "--lenient"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n1,1,30,40,30:40,0.75,,0\n"
       "2,1,40,30,40:30,1.3333333333333333,,+77.77777777777777\n",
       "toothset: TOOTHSET.DAT:3: \"forty teeth\" is not a positive whole tooth count; line left "
       "out\n"
       "toothset: TOOTHSET.DAT:4: \"0\" is not a positive whole tooth count; line left out\n",
       0},
      {{"find", "-r", "3/4", "--csv"},
       "",
       "toothset: TOOTHSET.DAT:3: \"forty teeth\" is not a positive whole tooth count\n"
       "toothset: TOOTHSET.DAT:4: \"0\" is not a positive whole tooth count\n"
       "toothset: the gear list \"TOOTHSET.DAT\" is refused: 2 lines cannot be read (--lenient "
       "leaves such gear lines out)\n",
       1},
  };
  expect_runs(cases, std::size(cases), some_bad);

  // Runs that are left with no gears. Leaving out the only line is a failure even with --lenient,
  // as there is nothing to search.
  const cli_case empty[] = {
      {{"find", "-r", "2", "--lenient"},
       "",
       "toothset: TOOTHSET.DAT:2: \"abc\" is not a positive whole tooth count; line left out\n"
       "toothset: no usable gear in the gear list \"TOOTHSET.DAT\"\n",
       1},
      {{"find", "-r", "2", "-g", "MISSING.DAT"},
       "",
       "toothset: cannot read the gear list \"MISSING.DAT\": No such file or directory; -g FILE "
       "names another\n",
       1},
      // A name that would retitle the terminal is shown, not obeyed.
      {{"find", "-r", "2", "-g", "\x1b]0;owned\x07.DAT"},
       "",
       "toothset: cannot read the gear list \"?]0;owned?.DAT\": No such file or directory; -g "
       "FILE names another\n",
       1},
  };
  // The list holds one line that is no gear; the rows that name another file do not get to it.
  expect_runs(empty, std::size(empty), "STARTOFDATA\nabc\n");
}

TEST(FrontEnd, AnAxleGearBeyondTheToothCountsIsRefusedNamingItsLine) {
  // No gear has more than 32767 teeth: the line says so, after the
  // command's own checks, before any search is asked.
  const std::string gears =
      "leadscrew: 8 tpi\nmodule: 1\ncentres: 82 mm\nstud-reach: 44 to 110 mm\nshaft: 12 mm\n"
      "axle-gear: 40000\nSTARTOFDATA\n30\n40\n50\n60\n";
  // One text for all rows: whichever command reads the line, the wording and the status of 1 stay
  // the same.
  const char* const out_of_range =
      "toothset: TOOTHSET.DAT:6: axle-gear: beyond what a gear has: at most 32767 teeth\n"
      "toothset: the gear list \"TOOTHSET.DAT\" is refused: 1 line cannot be read\n";
  const cli_case cases[] = {
      {{"find", "-r", "1/2"}, "", out_of_range, 1},
      {{"find", "-t", "1mm", "--fit"}, "", out_of_range, 1},
      {{"chart", "--series", "metric-coarse"}, "", out_of_range, 1},
      {{"buy", "--series", "metric-coarse", "--candidates", "20-21"}, "", out_of_range, 1},
      {{"buy"}, "", out_of_range, 1},
  };
  expect_runs(cases, std::size(cases), gears);
}

// Runs the program twice without a command, once with the leadscrew line in the list and once
// without it, and expects the same screen and the same report: there the line is only text before
// the gears.
TEST(FrontEnd, TheExampleHeaderIsFreeTextToTheClassicRun) {
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/TOOTHSET.DAT", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string with_header = bytes.str();
  // The newline in front makes sure that a whole line is meant and not the end of a longer one.
  const size_t at = with_header.find("\nleadscrew: 8 tpi\n");
  // Has to stop the test: with npos, at + 1 wraps round to 0, and the start of the file would be
  // erased instead.
  ASSERT_NE(at, std::string::npos);
  std::string without = with_header;
  // Starts after the newline before the line and takes the line with its own newline, so the lines
  // around it stay whole.
  without.erase(at + 1, std::strlen("leadscrew: 8 tpi\n"));
  const std::string answers = "0.472441\n0.1\n2\n";
  const run_result a = testing_support::run_with_gears(with_header, answers);
  const run_result b = testing_support::run_with_gears(without, answers);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.console, b.console);
  EXPECT_EQ(a.report, b.report);
  // Makes sure that the two equal reports hold a result at all. The train gives 0.472222 against
  // 0.472441, which is 0.04631 % short, written with a three-digit exponent, and the line ends in
  // CR LF.
  EXPECT_NE(a.report.find(" 30:48-68:90  0.472222  -4.631E-002 %\r\n"), std::string::npos);
  // And the commands find the leadscrew there.
  const run_result f = run({"find", "-t", "1.5mm", "-n", "1", "--csv"}, with_header);
  // A thread cannot be worked out without a leadscrew and none is given here, so success means it
  // was taken from the header.
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.errors, "");
}

// /dev/full takes no data: every write to it fails as on a full disk. The search itself goes well,
// so the status of 1 comes from the output alone.
TEST(FrontEnd, OutputThatCannotBeWrittenIsAFailure) {
  const run_result r = run({"find", "-r", "2"}, kLatheGears, "/dev/full");
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors, "toothset: cannot write the output: No space left on device\n");
  EXPECT_EQ(r.status, 1);
}

TEST(FrontEnd, OutputBeyondTheFileSizeLimitIsAFailedWrite) {
  // A chart of two series is far more than 100 bytes: the write must fail
  // as a full disk does, not end the program by its signal, and leave no
  // piece of the chart in the file (the first 100 bytes used to reach it).
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kLatheGears);
  // The output file is there and empty before the run, so that its content afterwards can be
  // compared.
  dir.write("out.txt", "");
  // Kept in a variable because the options hold only a pointer to the path, which must still be
  // valid when the program is started.
  const std::string out = dir.file("out.txt");
  testing_support::run_options limit;
  limit.args = {"chart", "-s", "me,ba"};
  limit.output_file = out.c_str();
  // In bytes. A write that crosses the limit raises SIGXFSZ, which ends a process by default; with
  // that signal ignored the write fails with "File too large", as the test expects.
  limit.file_size_limit = 100;
  const run_result r =
      testing_support::run_program(dir, testing_support::toothset_binary(), "", limit);
  EXPECT_EQ(r.errors, "toothset: cannot write the output: File too large\n");
  EXPECT_EQ(r.status, 1);
  // The first 100 bytes would have fitted. An empty file shows that a chart is written whole or
  // not at all.
  EXPECT_EQ(dir.read("out.txt"), "");
}

TEST(FrontEnd, AnEndlessProfileEndsAtTheCapOfAListFile) {
  // /dev/zero never ends: read as a profile, it ends at the cap of a gear
  // list, at once, not when memory runs out.
  const run_result r = run({"fit", "--profile", "/dev/zero", "30:40"});
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors, "toothset: the profile \"/dev/zero\" holds more than 64 MiB\n");
  EXPECT_EQ(r.status, 1);
}

TEST(FrontEnd, MemoryThatRunsOutIsAFailureNotACrash) {
  // The commands read a gear list's lines whole: /dev/zero is one endless
  // line, read until memory runs out. That must end as a failure, not as
  // an abort (status 134, a core dump).
  if (!testing_support::kAddressSpaceLimits)
    GTEST_SKIP() << "no address space limit under the sanitizers";
  // No gear list is written, as -g names the endless one.
  temp_dir dir;
  testing_support::run_options limited;
  limited.args = {"find", "-r", "2", "-g", "/dev/zero"};
  // 64 << 20 is 67108864 bytes, or 64 MiB, for the whole address space of the program, its code
  // and libraries included. This makes memory run out soon, without using up the machine's.
  limited.address_space_limit = 64ul << 20;
  const run_result r =
      testing_support::run_program(dir, testing_support::toothset_binary(), "", limited);
  EXPECT_EQ(r.console, "");
  // The message has to be written when an allocation has just failed, and it is all the user gets:
  // no part of a result and no hint on usage.
  EXPECT_EQ(r.errors, "toothset: out of memory\n");
  EXPECT_EQ(r.status, 1);
}

// The commands' searches on 30 gears under 100 MB of address space, on as
// many threads as a classic run would be forced to (their stacks and
// malloc's arenas sized to the limit as the classic run's are): they give
// what they give without a limit.
TEST(FrontEnd, SearchesUnderAnAddressSpaceLimitAreWhole) {
  // The sanitizers reserve far more address space than any such limit, so the program could not
  // even start under one.
  if (!testing_support::kAddressSpaceLimits)
    GTEST_SKIP() << "no address space limit under the sanitizers";
  std::string gears = "STARTOFDATA\n";
  for (int teeth : {20, 24, 25, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46,
                    48, 50, 52, 54, 55, 56, 57, 60, 63, 65, 70, 72, 75, 80, 127})
    gears += std::to_string(teeth) + "\n";
  // Three commands that search: find with up to four pairs, and chart and buy over a whole series.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"find", "-g", "GEARS", "-t", "1.5mm", "-l", "8tpi", "-p", "4"},
        std::vector<std::string>{"chart", "-g", "GEARS", "-s", "metric-coarse", "-l", "8tpi", "-p",
                                 "3"},
        // Which gear to buy starts a thread per CPU: they too must fit.
        std::vector<std::string>{"buy", "-g", "GEARS", "-s", "metric-coarse", "-l", "8tpi", "-p",
                                 "3", "-n", "2"}}) {
    SCOPED_TRACE(args[0]);
    temp_dir dir;
    dir.write("GEARS", gears);
    testing_support::run_options options;
    options.args = args;
    // The run to compare with: no limit, and the number of threads left to the program.
    const run_result whole =
        testing_support::run_program(dir, testing_support::toothset_binary(), "", options);
    // Without a good first run there is nothing to compare with, so the test ends here.
    ASSERT_EQ(whole.status, 0);
    // 100 << 20 is 104857600 bytes. It must hold the program, the stacks of all its threads and
    // the search's own data.
    options.address_space_limit = 100ul << 20;
    // Asks for 15 threads whatever the machine has, so that the pressure on the address space does
    // not depend on where the test runs.
    options.environment = {"TOOTHSET_THREADS=15"};
    const run_result r =
        testing_support::run_program(dir, testing_support::toothset_binary(), "", options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    // Equal texts also mean that the order of the trains does not depend on how the work was
    // shared among the threads.
    EXPECT_EQ(r.console, whole.console);
  }
}

// A program started like this has no descriptor for standard output, so its writes fail with "Bad
// file descriptor". The status has to be 1, or a script would take the lost result for a good one.
TEST(FrontEnd, AClosedStandardOutputIsAFailedWrite) {
  // Started with >&-, the command's whole result would go nowhere: that is
  // no success, for the help as for a search.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"find", "-r", "2"}, std::vector<std::string>{"--help"}}) {
    SCOPED_TRACE(args[0]);
    temp_dir dir;
    dir.write("TOOTHSET.DAT", kLatheGears);
    testing_support::run_options closed;
    closed.args = args;
    // Closes the descriptor instead of pointing it somewhere else; a run sent to /dev/null has an
    // output and is no failure.
    closed.close_output = true;
    const run_result r =
        testing_support::run_program(dir, testing_support::toothset_binary(), "", closed);
    EXPECT_EQ(r.errors, "toothset: cannot write the output: Bad file descriptor\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.report, "<missing>");
  }
}

TEST(FrontEnd, AReaderThatGoesAwayEndsTheRunQuietlyBySigpipe) {
  // 5000 trains of 200 gears as CSV are far more than a pipe holds: the
  // reader takes the first bytes and goes, as `| head -3` does. The run
  // ends by SIGPIPE with nothing on standard error, also when its parent
  // left the signal ignored.
  std::string gears = "STARTOFDATA\n";
  // One gear of each size from 20 to 219, enough different trains for the 5000 rows asked for
  // below.
  for (int t = 20; t <= 219; ++t) gears += std::to_string(t) + "\n";
  // An ignored signal stays ignored in a program that is started, and then a write to the broken
  // pipe fails with an error instead of ending the run. Both starts have to end alike.
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "started with SIGPIPE ignored" : "started with SIGPIPE as it comes");
    temp_dir dir;
    dir.write("TOOTHSET.DAT", gears);
    testing_support::run_options head;
    head.args = {"find", "-r", "0.4724409", "-n", "5000", "--csv"};
    // The reader goes after at most 100 bytes, while the program still has most of its output to
    // write.
    head.read_output_up_to = 100;
    head.pipe_signal_ignored = ignored;
    const run_result r =
        testing_support::run_program(dir, testing_support::toothset_binary(), "", head);
    // SIGPIPE is 13, so the status is 141, the number a shell gives for a run ended by that
    // signal.
    EXPECT_EQ(r.status, 128 + SIGPIPE);
    EXPECT_EQ(r.errors, "");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the headings. They are 58 bytes long and fit in the 100 that are
    // read.
    EXPECT_EQ(r.console.rfind("rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n", 0),
              0u);
  }
}

}  // namespace
}  // namespace frontend
