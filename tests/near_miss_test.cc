// What find --fit and chart --fit say of the train that would have come
// first without --fit: a near miss, the train that would be within, the
// best of trains none of which fits; the program in a fresh directory, its
// output compared whole.
#include "frontend/commands/near_miss.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

const char* const kBenchLathe =
    "leadscrew: 8 tpi\nmodule: 1\ncentres: 115 mm\nstuds: 2\nstud-reach: 45 to 150 mm\n"
    "banjo-angle: -30 to 120\nshaft: 16 mm\naxle-shaft: 20 mm\nclearance: 1 mm\n"
    "STARTOFDATA\n30\n48\n60\n68\n72\n90\n";

run_result run(const std::vector<std::string>& args, const std::string& gears) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears);
  return run_toothset_with(dir, args);
}

// The bundled mini lathe's gear list with its centres `centres` apart.
std::string mini_lathe_at(const std::string& centres) {
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/mini-lathe.gears", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::regex_replace(bytes.str(), std::regex("centres: 82 mm"), "centres: " + centres);
}

// Where no train that fits is within the accuracy, the train that would
// be is named with why it does not go on, whatever it misses by: here a
// 7x14 whose studs reach 90 mm, where the exact 3-pair train's gears reach
// 162 mm of the 165.
TEST(NearMiss, WhenNoTrainThatFitsIsWithinTheOneThatWouldBeIsNamed) {
  const std::string gears =
      "leadscrew: 2 mm\nmodule: 1\naxle-gear: 54\ncentres: 165 mm\nstuds: 2\n"
      "stud-reach: 0 to 90 mm\nshaft: 23 mm\nclearance: 1 mm\nSTARTOFDATA\n"
      "30\n35\n40\n45\n48\n50\n60\n66\n68\n70\n70\n72\n75\n80\n90\n100\n";
  const run_result r =
      run({"find", "--fit", "-p", "3", "-a", "0.5", "-t", "0.4mm", "-n", "1"}, gears);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.console.substr(r.console.find("No train")),
      "No train is within 0.5 %; the nearest:\n"
      "\n"
      "rank  train                A    B   C   D   E   F  ratio     pitch  error  fits    room\n"
      "   1  54:100-66:75-30:72  54  100  66  75  30  72  0.198  0.396 mm   -1 %  yes   0.0 mm\n"
      "\n"
      "54:45-30:70-35:90 (exact) would come first, but does not fit:\n"
      "the gears reach 162.0 mm; the axle is 165.0 mm from the leadscrew.\n");
}

// 21:20-60:50, the best train for 2 mm, spans 20.5 + 55 = 75.5 mm: at
// centres of 77 mm it misses by 1.5 mm, and both find --fit and chart
// --fit say what it would give and why it does not go on; at 77.5 it
// misses by 2.0, no near miss.
TEST(NearMiss, ANearMissIsNamedWithWhyItDoesNotGoOn) {
  struct miss_case {
    const char* centres;
    bool noted;
  };
  for (const miss_case& c : {miss_case{"77 mm", true}, miss_case{"77.5 mm", false}}) {
    SCOPED_TRACE(c.centres);
    const std::string gears = mini_lathe_at(c.centres);
    run_result r = run({"find", "--fit", "-t", "2mm", "-n", "1"}, gears);
    EXPECT_EQ(r.status, 0);
    const std::string table =
        "rank  train         A   B   C   D        ratio        pitch      error  fits    room\n"
        "   1  40:50-55:35  40  50  55  35  1.257142857  1.995714 mm  -0.2143 %  yes   1.0 mm\n";
    EXPECT_EQ(
        r.console.substr(r.console.find("rank ")),
        table + (c.noted
                     ? "\n21:20-60:50 (+0.0125 %) would come first, but does not "
                       "fit:\nthe gears reach 75.5 mm; the axle is 77.0 mm from the leadscrew.\n"
                     : ""));
    r = run({"chart", "--fit", "--threads", "2mm,1mm"}, gears);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console.substr(r.console.find("series ")),
              "series   thread  pitch  axle  stud 1  leadscrew       error  within     room\n"
              "threads  2mm     2 mm     40   50-55         35   -0.2143 %  no       1.0 mm\n" +
                  std::string(c.noted ? "  21:20-60:50 would be within; the gears reach 75.5 "
                                        "mm; the axle is 77.0 mm from the leadscrew\n"
                                      : "") +
                  "threads  1mm     1 mm     45   55-50         65  -0.08741 %  yes     13.5 mm\n");
  }
}

// Trains can be made but none goes on: find --fit says so, shows the best
// of them and why it does not fit, and what the banjo would need.
TEST(NearMiss, WhenNoTrainFitsFindSaysWhyAndWhatWouldHelp) {
  struct none_case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::string mini = "--profile=mini.profile", bench = "--profile=bench.profile";
  const none_case cases[] = {
      {{"find", mini, "--teeth", "20,25,40", "--fit", "-r", "0.5"},
       "None of the trains of 1 to 2 pairs fits this lathe; the best of them:\n"
       "20:25:40 (exact): the gears reach 55.0 mm; the axle is 82.0 mm from the leadscrew.\n"
       "Trains of 3 pairs (-p 3) need a banjo of two studs (\"studs: 2\"); this one carries 1.\n"},
      // A one-stud banjo given -p 3 is told so too.
      {{"find", mini, "--teeth", "20,25,40", "--fit", "-r", "0.5", "-p", "3"},
       "None of the trains of 1 to 3 pairs fits this lathe; the best of them:\n"
       "20:25:40 (exact): the gears reach 55.0 mm; the axle is 82.0 mm from the leadscrew.\n"
       "Trains of 3 pairs (-p 3) need a banjo of two studs (\"studs: 2\"); this one carries 1.\n"},
      {{"find", bench, "--teeth", "20,30,40,50", "--fit", "-r", "0.5"},
       "None of the trains of 1 to 2 pairs fits this lathe; the best of them:\n"
       "20:50:40 (exact): the gears reach 80.0 mm; the axle is 115.0 mm from the leadscrew.\n"
       "-p 3 adds trains of 3 pairs, which take both studs.\n"},
  };
  for (const none_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    temp_dir dir;
    dir.write("mini.profile",
              "module: 1\ncentres: 82 mm\nstuds: 1\nstud-reach: 44 to 110 mm\n"
              "shaft: 12 mm\naxle-shaft: 16 mm\nclearance: 1 mm\n");
    dir.write("bench.profile", kBenchLathe);
    const run_result r = run_toothset_with(dir, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.console.substr(r.console.find("\n\n") + 2), c.says);
  }
}

}  // namespace
}  // namespace frontend
