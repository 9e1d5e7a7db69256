// `toothset profiles` and `--profile NAME` as a user meets them: the built
// program in a fresh directory holding no profile, standard output,
// standard error, the files left and the exit status compared whole.
#include "frontend/commands/profiles_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

using testing_support::example;

TEST(ProfilesCommand, ListsTheShippedProfilesWithoutAGearList) {
  temp_dir dir;  // no TOOTHSET.DAT: none is read
  const run_result r = run_toothset_with(dir, {"profiles"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console,
            "name                  lathe\n"
            "12x36-gearbox         A 12x36 gearbox lathe: an 8 TPI leadscrew, a box of two "
            "ranges, two setups of change gears.\n"
            "14x40-gearbox         A 14x40 gearbox lathe: a 4 TPI leadscrew, its quick-change "
            "plate of 36 entries.\n"
            "bench-lathe           An 8x14 bench lathe (CQ6120x320 class): where its change "
            "gears can stand.\n"
            "four-shaft-lathe      A lathe of four shafts with a 40 on the spindle, as a web "
            "calculator's default.\n"
            "mini-lathe            A 7x12 mini lathe: where its change gears can stand.\n"
            "mini-lathe-any-reach  A 7x12 mini lathe with one stud and no limit on its reach.\n"
            "mw210v                An MW210V-class lathe: a fixed 56 on the spindle and a banjo "
            "of two posts.\n"
            "vevor-7x14            A Vevor-class 7x14 lathe: a fixed 54 on the spindle and two "
            "posts on a bar.\n"
            "\n"
            "Each is --profile NAME where no file NAME is there; measure your own lathe.\n");
  EXPECT_EQ(r.report, "<missing>");

  const run_result wrong = run_toothset_with(dir, {"profiles", "--csv"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.console, "");
  EXPECT_EQ(wrong.errors,
            "toothset: unknown option \"--csv\" for profiles\nTry 'toothset profiles --help'.\n");
}

TEST(ProfilesCommand, AProfileByNameIsTheShippedFileWhereNoFileHasThatName) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", example("TOOTHSET.DAT"));
  const std::vector<std::string> train = {"fit", "-t", "1.5mm", "68:60-30:72"};
  auto fit_with = [&](const std::string& profile) {
    std::vector<std::string> args = train;
    args.insert(args.begin() + 1, {"--profile", profile});
    return run_toothset_with(dir, args);
  };
  const run_result by_name = fit_with("bench-lathe");
  const run_result by_file_name = fit_with("bench-lathe.profile");
  EXPECT_EQ(by_name.status, 0);
  EXPECT_EQ(by_name.errors, "");
  EXPECT_NE(by_name.console.find("It fits"), std::string::npos) << by_name.console;
  EXPECT_EQ(by_file_name.console, by_name.console);

  // The same as the file itself, copied where the program runs.
  dir.write("copy.profile", example("profiles/bench-lathe.profile"));
  EXPECT_EQ(fit_with("copy.profile").console, by_name.console);

  // A file of the name wins over the shipped profile: here, a lathe on
  // which the train's stud cannot reach.
  dir.write("bench-lathe",
            "module: 1\ncentres: 115 mm\nstuds: 2\nstud-reach: 45 to 50 mm\n"
            "shaft: 16 mm\n");
  const run_result own = fit_with("bench-lathe");
  EXPECT_EQ(own.status, 3);
  EXPECT_NE(own.console.find("stud 1 out of reach"), std::string::npos) << own.console;
  EXPECT_EQ(fit_with("bench-lathe.profile").console, by_name.console)
      << "no file of that name: the shipped one";

  // Neither a file nor a shipped profile.
  const run_result none = fit_with("lathe-of-nowhere");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.console, "");
  EXPECT_EQ(none.errors,
            "toothset: cannot read the profile \"lathe-of-nowhere\": No such file or directory; "
            "'toothset profiles' lists the lathes known by name\n");
}

// Every shipped lathe carries trains: on a large set of gears, find --fit
// puts some on each.
TEST(ProfilesCommand, EveryShippedLatheTakesTrains) {
  temp_dir dir;
  const run_result listed = run_toothset_with(dir, {"profiles"});
  std::istringstream lines(listed.console);
  std::string line;
  std::getline(lines, line);  // the heading
  int lathes = 0;
  while (std::getline(lines, line) && !line.empty()) {
    const std::string name = line.substr(0, line.find(' '));
    SCOPED_TRACE(name);
    ++lathes;
    // A gearbox lathe's profile says nothing of its banjo: its trains are
    // found without --fit, on its box.
    const bool box = name.ends_with("-gearbox");
    std::vector<std::string> args = {"find", "--profile", name, "-p", "3", "-n", "1", "--csv"};
    if (box) {
      args.insert(args.end(), {"-t", "1.5mm"});
    } else {
      args.insert(args.end(), {"--fit", "-r", "0.5"});
    }
    args.insert(
        args.end(),
        {"--teeth", "20,20,24,30,33,35,40,40,45,48,50,52,55,57,60,65,66,70,72,75,80,80,90"});
    const run_result r = run_toothset_with(dir, args);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(std::count(r.console.begin(), r.console.end(), '\n'), 2) << r.console;
  }
  EXPECT_GT(lathes, 0);
}

}  // namespace
}  // namespace frontend
