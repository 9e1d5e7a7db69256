// `toothset profiles` and `--profile NAME` as a user meets them: the built
// program in a fresh directory holding no profile, standard output,
// standard error, the files left and the exit status compared whole.
#include "frontend/commands/profiles_command.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // A lathe whose shafts no 20 clears says so, and nothing else.
    static const std::regex bore_note(
        "toothset: no gear of fewer than [0-9]+ teeth goes on a shaft: [0-9 ]+ left out\n");
    EXPECT_TRUE(r.errors.empty() || std::regex_match(r.errors, bore_note)) << r.errors;
    EXPECT_EQ(std::count(r.console.begin(), r.console.end(), '\n'), 2) << r.console;
  }
  EXPECT_GT(lathes, 0);
}

// The shipped lathes' names, as `profiles` lists them.
std::vector<std::string> shipped_names(const temp_dir& dir) {
  std::istringstream lines(run_toothset_with(dir, {"profiles"}).console);
  std::string line;
  std::getline(lines, line);  // the heading
  std::vector<std::string> names;
  while (std::getline(lines, line) && !line.empty())
    names.push_back(line.substr(0, line.find(' ')));
  return names;
}

// With --fit the gears that go on no shaft are left out before the search,
// and the header says so: the trains are those of the list without them,
// row for row, on every shipped lathe that leaves some out.
TEST(ProfilesCommand, GearsOnNoShaftLeftOutWithTheSameTrains) {
  temp_dir dir;
  const std::vector<int> teeth = {16, 18, 20, 20, 24, 30, 33, 35, 40, 40, 45,
                                  48, 50, 55, 57, 60, 65, 70, 72, 80, 90, 127};
  const std::regex note(
      "toothset: no gear of fewer than ([0-9]+) teeth goes on a shaft: ([0-9 ]+) left out\n");
  int left_out = 0;
  for (const std::string& name : shipped_names(dir)) {
    if (name.ends_with("-gearbox")) continue;
    for (const char* thread : {"1.5mm", "13tpi", "0.35mm", "1.25mm"}) {
      SCOPED_TRACE(name + " " + thread);
      auto listed = [&](int fewest) {
        std::string l;
        for (int z : teeth)
          if (z >= fewest) l += (l.empty() ? "" : ",") + std::to_string(z);
        return l;
      };
      // A lathe whose profile gives no leadscrew is given one.
      std::vector<std::string> args = {"find", "--profile", name, "--fit", "-p",   "3",
                                       "-n",   "5",         "-t", thread,  "--csv"};
      auto run = [&](const std::string& list) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--teeth", list});
        return run_toothset_with(dir, a);
      };
      run_result all = run(listed(0));
      if (all.errors.find("no leadscrew") != std::string::npos) {
        args.insert(args.end(), {"-l", "8tpi"});
        all = run(listed(0));
      }
      std::smatch m;
      if (!std::regex_match(all.errors, m, note)) {
        EXPECT_EQ(all.errors, "");
        continue;
      }
      ++left_out;
      const int fewest = std::stoi(m[1]);
      std::string small;
      for (int z : teeth)
        if (z < fewest) small += (small.empty() ? "" : " ") + std::to_string(z);
      EXPECT_EQ(m[2], small);
      const run_result without = run(listed(fewest));
      EXPECT_EQ(without.errors, "");
      EXPECT_EQ(all.console, without.console);
      EXPECT_EQ(all.status, without.status);
    }
  }
  EXPECT_GT(left_out, 0);
}

// The text header gives the gears left out on a line of its own; without
// --fit every gear stays.
TEST(ProfilesCommand, TheHeaderNamesTheGearsOnNoShaft) {
  temp_dir dir;
  const std::vector<std::string> args = {"find",  "--profile", "vevor-7x14",    "-t",
                                         "1.5mm", "--teeth",   "20,24,40,60,80"};
  std::vector<std::string> fit = args;
  fit.push_back("--fit");
  const run_result with = run_toothset_with(dir, fit);
  EXPECT_NE(with.console.find("\ngears:      3 and the axle gear, "), std::string::npos)
      << with.console;
  EXPECT_NE(with.console.find("\nbore:       no gear of fewer than 26 teeth goes on a shaft: 20 "
                              "24 left out\n"),
            std::string::npos)
      << with.console;
  const run_result plain = run_toothset_with(dir, args);
  EXPECT_EQ(plain.console.find("bore:"), std::string::npos) << plain.console;
  EXPECT_NE(plain.console.find("\ngears:      5 and the axle gear, "), std::string::npos)
      << plain.console;
}

// What the fit cost is told of the whole list: a train that holds a gear
// left out as going on no shaft is still named as the one that would be
// exact, with the shaft it is too small for.
TEST(ProfilesCommand, TheNearMissMayHoldAGearLeftOut) {
  temp_dir dir;
  const run_result r = run_toothset_with(
      dir, {"chart", "--profile", "vevor-7x14", "--fit", "-p", "3", "-s", "metric-coarse",
            "--teeth", "20,24,30,33,35,40,45,48,50,55,60,65,70,72,80,90,127"});
  EXPECT_NE(r.console.find("bore:       no gear of fewer than 26 teeth goes on a shaft: 20 24 "
                           "left out\n"),
            std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find("  54:127:24 would be exact; 24 on the leadscrew too small for the "
                           "leadscrew by 0.8 mm\n"),
            std::string::npos)
      << r.console;
}

}  // namespace
}  // namespace frontend
