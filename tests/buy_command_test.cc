// `toothset buy` as a user meets it: the built program run in a fresh
// directory with a small gear list of its own; standard output, standard
// error and the exit status compared whole.
#include "frontend/commands/buy_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

// Five gears, one of each: 32 tpi on the 16 tpi leadscrew is 20:40.
const char kFewGears[] =
    "leadscrew: 16 tpi\n"
    "STARTOFDATA\n20\n30\n40\n50\n60\nENDOFDATA\n";

struct buy_run {
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

void expect_runs(const std::vector<buy_run>& runs, const std::string& gears = kFewGears) {
  for (const buy_run& c : runs) {
    std::string line;
    for (const std::string& a : c.args) line += " " + a;
    SCOPED_TRACE("toothset" + line);
    temp_dir dir;
    dir.write("TOOTHSET.DAT", gears);
    const run_result r = run_toothset_with(dir, c.args, "", nullptr);
    EXPECT_EQ(r.console, c.out);
    EXPECT_EQ(r.errors, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.report, "<missing>");
  }
}

TEST(Buy, RanksTheGearsThatBringThreadsWithin) {
  // 16 tpi wants d:d of two gears of one count (a second 20 or 30), 10 tpi
  // 40:25; 19 only comes nearer to both.
  expect_runs({
      {{"buy", "--threads", "32tpi,16tpi,10tpi", "-p", "1", "--candidates", "18-30", "-n", "4"},
       "leadscrew:  16 tpi\n"
       "gears:      5, trains of 1 pair\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "threads:    3, 1 within with the gears at hand\n"
       "candidates: one gear of 18 to 30 teeth\n"
       "\n"
       "rank  buy          within  gain  pairs  error sum  newly within\n"
       "   1  a second 20       2    +1      2    4.167 %  16tpi\n"
       "   2  a second 30       2    +1      2    4.167 %  16tpi\n"
       "   3  25                2    +1      2    16.67 %  10tpi\n"
       "   4  19                1    +0      1    6.316 %  nearer: 2 threads\n",
       "",
       0},
      {{"buy", "--threads", "32tpi,16tpi,10tpi", "-p", "1", "--candidates", "18-30", "-n", "2",
        "--count", "2", "--csv"},
       "rank,teeth,within,within_before,pairs_sum,error_sum_percent,gained,fewer_pairs,nearer\n"
       "1,\"20 25\",3,1,3,0,\"16tpi 10tpi\",0,0\n"
       "2,\"25 25\",3,1,3,0,\"16tpi 10tpi\",0,0\n",
       "",
       0},
  });
}

// Two gears are listed only where each adds something over the other
// alone: 20 or 30 alone brings 16 tpi within, and 18 beside either adds
// nothing (before, "18 20" and "18 30" followed "18 18"). Of two of one
// count, the second is named so.
TEST(Buy, TwoGearsEachAddSomething) {
  expect_runs({
      {{"buy", "--threads", "16tpi,20tpi", "-p", "1", "--candidates", "18-30", "-n", "3", "--count",
        "2"},
       "leadscrew:  16 tpi\n"
       "gears:      5, trains of 1 pair\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "threads:    2, 1 within with the gears at hand\n"
       "candidates: two gears of 18 to 30 teeth\n"
       "\n"
       "rank  buy              within  gain  pairs  error sum  newly within\n"
       "   1  18, a second 18       2    +1      2        0 %  16tpi\n"
       "   2  19, a second 19       2    +1      2        0 %  16tpi\n"
       "   3  21, a second 21       2    +1      2        0 %  16tpi\n",
       "",
       0},
  });
}

// A gear that brings no thread within says how it helps: 36 tpi is
// 20:30-40:60 with the gears at hand, 20:45 with a 45.
TEST(Buy, SaysHowAGearHelpsThatBringsNoneWithin) {
  expect_runs({
      {{"buy", "--threads", "36tpi,32tpi", "--candidates", "40-50"},
       "leadscrew:  16 tpi\n"
       "gears:      5, trains of 1 to 2 pairs\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "threads:    2, 2 within with the gears at hand\n"
       "candidates: one gear of 40 to 50 teeth\n"
       "\n"
       "rank  buy  within  gain  pairs  error sum  newly within\n"
       "   1  45        2    +0      2        0 %  fewer pairs: 1 thread\n",
       "",
       0},
      {{"buy", "--threads", "36tpi,32tpi", "--candidates", "40-50", "--csv"},
       "rank,teeth,within,within_before,pairs_sum,error_sum_percent,gained,fewer_pairs,nearer\n"
       "1,45,2,2,2,0,,1,0\n",
       "",
       0},
  });
}

// With neither --series nor --threads, buy charts what chart charts, and
// says so.
TEST(Buy, ChartsTheDefaultSeriesWhenToldNone) {
  expect_runs({
      {{"buy", "-p", "1", "--candidates", "18-20", "-n", "1"},
       "leadscrew:  16 tpi\n"
       "gears:      5, trains of 1 pair\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "series:     metric-coarse, unc (by default; see --series, --threads)\n"
       "threads:    62, 10 within with the gears at hand\n"
       "candidates: one gear of 18 to 20 teeth\n"
       "\n"
       "rank  buy          within  gain  pairs  error sum  newly within\n"
       "   1  a second 20      11    +1     11    880.3 %  3/8\n",
       "",
       0},
  });
}

TEST(Buy, SaysSoWhenNoCandidateHelps) {
  // 32 tpi is 20:40 exactly: nothing can do better.
  expect_runs({
      {{"buy", "--threads", "32tpi", "-p", "1", "--candidates", "18-30"},
       "leadscrew:  16 tpi\n"
       "gears:      5, trains of 1 pair\n"
       "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
       "threads:    1, 1 within with the gears at hand\n"
       "candidates: one gear of 18 to 30 teeth\n"
       "\n"
       "No gear of 18 to 30 teeth brings a thread within or makes a pick better.\n",
       "",
       0},
      {{"buy", "--threads", "32tpi", "--count", "2", "--candidates", "18-30", "--csv"},
       "rank,teeth,within,within_before,pairs_sum,error_sum_percent,gained,fewer_pairs,nearer\n",
       "toothset: no two gears of 18 to 30 teeth bring a thread within or make a pick better\n",
       0},
  });
}

// The mini lathe's gears, which every built-in thread keeps busy for a
// while with two gears bought and only trains that fit.
const char kMiniLathe[] =
    "leadscrew: 16 tpi\nmodule: 1\ncentres: 82 mm\nstud-reach: 44 to 110 mm\nshaft: 12 mm\n"
    "axle-shaft: 16 mm\nSTARTOFDATA\n20\n20\n30\n35\n40\n40\n45\n50\n55\n57\n60\n65\n80\n80\n"
    "ENDOFDATA\n";

// A lathe whose cover takes no gear of more than 45 teeth: the larger gears
// of the list are left out, and no candidate is larger.
// On a lathe no candidate is larger than the cover takes, nor smaller than
// its smallest gear: the profile's smallest-gear:, else the list's (20).
TEST(Buy, NoCandidateIsLargerThanTheCoverTakesNorSmallerThanTheSmallest) {
  const std::string head =
      "leadscrew:  16 tpi\n"
      "gears:      7, trains of 1 to 2 pairs\n"
      "cover:      no gear of more than 45 teeth goes on: 50 55 57 60 65 80 80 left out\n"
      "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
      "threads:    2, 1 within with the gears at hand\n";
  expect_runs({{{"buy", "-s", "me", "-n", "3"},
                head + "candidates: one gear of 20 to 45 teeth\n"
                       "\n"
                       "rank  buy  within  gain  pairs  error sum  newly within\n"
                       "   1  21        2    +1      3        0 %  ME 40\n"
                       "   2  24        2    +1      3        0 %  ME 40\n"
                       "   3  25        2    +1      3        0 %  ME 40\n",
                "",
                0}},
              std::string("largest-gear: 45\n") + kMiniLathe);
  expect_runs({{{"buy", "-s", "me", "-n", "3"},
                head + "candidates: one gear of 18 to 45 teeth\n"
                       "\n"
                       "rank  buy  within  gain  pairs  error sum  newly within\n"
                       "   1  18        2    +1      2        0 %  ME 40\n"
                       "   2  21        2    +1      3        0 %  ME 40\n"
                       "   3  24        2    +1      3        0 %  ME 40\n",
                "",
                0}},
              std::string("largest-gear: 45\nsmallest-gear: 18\n") + kMiniLathe);
}

TEST(Buy, UsageErrorsExitTwoWithNothingWritten) {
  const std::string hint = "Try 'toothset buy --help'.\n";
  std::vector<buy_run> runs;
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--candidates", "30"}, "--candidates \"30\": not a range of tooth counts such as 18-130"},
      {{"--candidates", "18-"}, "--candidates \"18-\": not a range of tooth counts such as 18-130"},
      {{"--candidates", "40-30"}, "--candidates \"40-30\": FROM is above TO"},
      {{"--candidates", "0-30"}, "--candidates \"0-30\": tooth counts are 1 to 440"},
      {{"--candidates", "18-40000"}, "--candidates \"18-40000\": tooth counts are 1 to 440"},
      {{"--candidates", "18-441"}, "--candidates \"18-441\": tooth counts are 1 to 440"},
      {{"--count", "3"}, "--count \"3\": buy 1 gear or 2"},
      {{"--count", "0"}, "--count \"0\": buy 1 gear or 2"},
      {{"-n", "0"}, "--best \"0\": N must be at least 1"},
  };
  for (const auto& [args, message] : cases) {
    std::vector<std::string> line = {"buy", "-s", "me"};
    line.insert(line.end(), args.begin(), args.end());
    runs.push_back({line, "", "toothset: " + message + "\n" + hint, 2});
  }
  expect_runs(runs);
  // Candidates beyond what the lathe's cover takes are none at all.
  expect_runs({{{"buy", "-s", "me", "--candidates", "90-100"},
                "",
                "toothset: --candidates 90-100: the lathe's gear cover takes no gear of more than "
                "80 teeth\n" +
                    hint,
                2}},
              std::string("largest-gear: 80\n") + kMiniLathe);
  expect_runs({{{"buy", "-s", "me"},
                "",
                "toothset: buy: no leadscrew; give --leadscrew PITCH or a \"leadscrew:\" line "
                "before STARTOFDATA in \"TOOTHSET.DAT\"\nTry 'toothset buy --help'.\n",
                2}},
              "STARTOFDATA\n20\n40\nENDOFDATA\n");
}

TEST(BuyOnATerminal, ShowsItsProgressAndCtrlCEndsItWithTheLineTakenAway) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kMiniLathe);
  const std::string out_file = dir.file("out");
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Standard output to a file: only the progress reaches the terminal.
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || dup2(out, 1) < 0 || chdir(dir.path().c_str()) != 0) _exit(127);
    // Ctrl-C ends the program at once, its search threads still running:
    // under ThreadSanitizer that is no leak to report.
    const char* tsan = std::getenv("TSAN_OPTIONS");
    const std::string options = std::string(tsan ? tsan : "") + ":report_thread_leaks=0";
    setenv("TSAN_OPTIONS", options.c_str(), 1);
    execl(TOOTHSET_BINARY, "toothset", "buy", "-s",
          "metric-coarse,metric-fine,unc,unf,bsw,bsf,bsp,npt,ba,me", "-p", "3", "--count", "2",
          "--fit", "--candidates", "18-200", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string screen;
  bool sent = false;
  for (;;) {
    struct pollfd p = {terminal, POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) break;
    char buf[512];
    const ssize_t n = read(terminal, buf, sizeof buf);
    if (n <= 0) break;
    screen.append(buf, static_cast<size_t>(n));
    if (!sent && screen.find("% done") != std::string::npos) {
      const char ctrl_c = 3;
      ASSERT_EQ(write(terminal, &ctrl_c, 1), 1);
      sent = true;
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(terminal);
  EXPECT_TRUE(sent) << screen;
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(screen.find("\rtoothset: "), 0u) << screen;
  // The last thing on the terminal: the line blanked and the cursor back.
  const std::size_t erased = screen.rfind('\r', screen.size() - 2);
  ASSERT_NE(erased, std::string::npos) << screen;
  EXPECT_EQ(screen.substr(erased + 1, screen.size() - erased - 2),
            std::string(screen.size() - erased - 2, ' '))
      << screen;
  EXPECT_EQ(screen.back(), '\r') << screen;
  EXPECT_EQ(dir.read("out"), "");
}

}  // namespace
}  // namespace frontend
