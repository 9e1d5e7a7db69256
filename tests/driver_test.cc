// The program from start to end: in-process with a fake disk, console and
// keyboard for the paths that need control, and as a built program run in
// a fresh directory for the paths a user meets.
#include "classic/driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "tests/fake_disk.h"
#include "tests/program_runner.h"
#include "tests/program_texts.h"

namespace classic {
namespace {

using testing_support::fake_disk;
using testing_support::kBanner;
using testing_support::kDefaultSettingsReport;
using testing_support::kFourGears;
using testing_support::kFourGearsConsole;
using testing_support::kFourGearsReport;
using testing_support::kPatience;
using testing_support::kPrompts;
using testing_support::kYourData;
using testing_support::recording_console;
using testing_support::run_result;
using testing_support::run_with_gears;
using testing_support::temp_dir;

// The console text of a run on kFourGears up to the first question. In-process runs continue it
// with kPatience directly, since their answer function prints nothing; runs of the built program
// put kPrompts in between.
const std::string& kHead4 = testing_support::kFourGearsHead;

// ---------------------------------------------------------------------------
// In-process runs with fakes.

class scripted_keyboard : public platform::keyboard {
 public:
  explicit scripted_keyboard(long press_at) : press_at_(press_at) {}
  // Polls are numbered from 0, and the key shows in exactly one of them: with press_at 4 the fifth
  // poll returns true and the sixth false again. A caller that ignored the one true answer would
  // never see the key. A press_at of -1 matches no poll.
  bool poll_stop() override { return polls_++ == press_at_; }

 private:
  long press_at_;
  long polls_ = 0;
};

struct fake_run {
  int status;
  std::string console;
  std::string report;
};

// Runs the whole program on `disk`, which stays with the caller so that faults can be set before
// the run and files or counters read after it. The literal search is used, on the calling thread,
// so the poll at which a key arrives is the same in every run.
fake_run run_fake(fake_disk& disk, run_settings answers, long key_at = -1) {
  recording_console console;
  program_env env{
      disk,
      console,
      [answers](run_settings& s) { s = answers; },
      [key_at] { return std::make_unique<scripted_keyboard>(key_at); },
      search_trains_literal,
  };
  int status = run_program(env);
  // The count comes first because operator[] would insert an empty entry, and a report that was
  // never created would then look like an empty one.
  return {status, console.text,
          disk.files.count("TOOTHSET.OUT") ? disk.files["TOOTHSET.OUT"] : "<missing>"};
}

run_settings settings(double ratio, double accuracy, int pairs) {
  run_settings s;
  s.required_ratio = ratio;
  s.accuracy = accuracy;
  // Keep `pairs` within 16 bits: a larger value would not survive the cast.
  s.max_pairs = static_cast<std::int16_t>(pairs);
  return s;
}

// Zero and negative maximums must give the same output as 1: one loop over single pairs, where
// 20:40 and 30:60 hit 0.5 and are counted as 1 and 2.
TEST(Driver, MaximumPairsBelowOneSearchesOnePair) {
  for (int pairs : {0, -5, 1}) {
    fake_disk disk;
    disk.files["TOOTHSET.DAT"] = kFourGears;
    fake_run r = run_fake(disk, settings(0.5, 0.01, pairs));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console, kHead4 + kPatience +
                             "\nlooping on 1 gear pairs\n1,2,\n\nYour data is on: TOOTHSET.OUT\n");
  }
}

// One counter serves the whole run. Four gears form 4*3/2 = 6 pairs, so the trains of two start at
// 7, not at 1 again.
TEST(Driver, CountRunsOnAcrossSizes) {
  fake_disk disk;
  disk.files["TOOTHSET.DAT"] = kFourGears;
  // Within 50 % of 0.5 every single pair is accepted (30:40 exactly at
  // the limit), and some trains of two.
  fake_run r = run_fake(disk, settings(0.5, 50, 2));
  const std::string sizes =
      "\nlooping on 1 gear pairs\n1,2,3,4,5,6,\nlooping on 2 gear pairs\n7,8,";
  // Only the start of the console is compared, up to "8,", so the test does not depend on how many
  // trains of two are accepted in all.
  EXPECT_EQ(r.console.substr(0, kHead4.size() + kPatience.size() + sizes.size()),
            kHead4 + kPatience + sizes);
}

// A key is a normal end: the status is 0 and the console still names the report. Up to three pairs
// are allowed, yet only the heading for one appears, so the stop also cancels the sizes that
// remain.
TEST(Driver, AKeyEndsTheRunWithTheAbortTexts) {
  struct {
    const char* name;
    // Pairs are tried in the order 20:30, 20:40, 20:60, 30:40, 30:60, 40:60. Poll 4 has to fall
    // after 20:40 is accepted and before 30:60 adds a second line; a change in how often the
    // search polls moves this point.
    long key_at;
    const char* counts;
    const char* report_tail;
  } cases[] = {
      {"waiting when the search starts", 0, "", "\r\n 1 GEAR PAIR(S)\r\n\r\n"},
      {"after the first accepted train", 4, "1,",
       "\r\n 1 GEAR PAIR(S)\r\n\r\n 20:40  0.500000  0.000E+000 %\r\n"},
  };
  for (const auto& c : cases) {
    fake_disk disk;
    disk.files["TOOTHSET.DAT"] = kFourGears;
    fake_run r = run_fake(disk, settings(0.5, 0.01, 3), c.key_at);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.console, kHead4 + kPatience + "\nlooping on 1 gear pairs\n" + c.counts +
                             "\nRUN ABORTED BY USER\n\n\nYour data is on: TOOTHSET.OUT\n")
        << c.name;
    // In the report the abort text is the very end, with no line break after it, unlike on the
    // console.
    EXPECT_EQ(r.report,
              std::string("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.01 %\r\n") +
                  c.report_tail + "\r\nRUN ABORTED BY USER")
        << c.name;
  }
}

TEST(Driver, AFailingReportStopsTheRunAtOnce) {
  // 30 gears accept many trains of two pairs; the disk fills after a few.
  std::string gears = "STARTOFDATA\n";
  for (int t = 20; t < 50; ++t) gears += std::to_string(t) + "\n";
  fake_disk disk;
  disk.files["TOOTHSET.DAT"] = gears;
  // Far below one spill of the buffer, so the first spill already fails; the fake disk keeps the
  // bytes that fit and returns false.
  disk.write_capacity = 1000;
  fake_run r = run_fake(disk, settings(0.5, 10, 2));
  EXPECT_EQ(r.status, 1);
  const std::string tail = "FAILED TO WRITE OUTPUT FILE: TOOTHSET.OUT\n\a";
  // Without this check a short console text would make the unsigned subtraction below wrap, and
  // substr would throw instead of giving a readable failure.
  ASSERT_GE(r.console.size(), tail.size());
  EXPECT_EQ(r.console.substr(r.console.size() - tail.size()), tail);
  EXPECT_EQ(r.console.find("Your data is on"), std::string::npos);
  // The buffer spilled once, at 64 KiB of lines: the count stopped there,
  // long before the thousands of trains that the search would accept.
  EXPECT_EQ(r.console.find("10000,"), std::string::npos);
  // Shows that the failure came during the search and not while the report was being opened.
  EXPECT_NE(r.console.find("\nlooping on 1 gear pairs\n"), std::string::npos);
}

// Every write succeeds here and only the close fails. The closing words, whether "Your data is on"
// or "NO SOLUTION FOUND", must therefore wait for the result of the close; the expected text has
// neither.
TEST(Driver, AFailingCloseIsNoSuccess) {
  for (double ratio : {0.5, 0.123}) {  // with trains and without
    fake_disk disk;
    disk.files["TOOTHSET.DAT"] = kFourGears;
    disk.fail_close = true;
    fake_run r = run_fake(disk, settings(ratio, 0.01, 1));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, kHead4 + kPatience + "\nlooping on 1 gear pairs\n" +
                             (ratio == 0.5 ? "1,2," : "") +
                             "FAILED TO WRITE OUTPUT FILE: TOOTHSET.OUT\n\a");
  }
}

TEST(Driver, AReportInUseEndsTheRunBeforeTheGearList) {
  fake_disk disk;
  disk.files["TOOTHSET.DAT"] = kFourGears;
  disk.files["TOOTHSET.OUT"] = "another run's";
  disk.in_use = "TOOTHSET.OUT";
  fake_run r = run_fake(disk, settings(0.5, 0.01, 1));
  EXPECT_EQ(r.status, 1);
  // No "Number of gears read" line follows the banner, which shows that the lock is tried before
  // the gear list is reported.
  EXPECT_EQ(r.console, kBanner + "TOOTHSET.OUT IS IN USE BY ANOTHER RUN\n\a");
  // The fake disk empties a file when it opens it for writing, so the old text survives only if
  // the lock is checked first.
  EXPECT_EQ(r.report, "another run's");
}

// A keyboard that notes on the console when it is switched back.
class noting_keyboard : public platform::keyboard {
 public:
  explicit noting_keyboard(recording_console& console) : console_(console) {}
  // The mark lands among the program's own messages, which makes the moment of destruction visible
  // in the compared text. The console must outlive the keyboard, as it is held by reference.
  ~noting_keyboard() override { console_.write("<keyboard closed>"); }
  bool poll_stop() override { return false; }

 private:
  recording_console& console_;
};

TEST(Driver, ASearchThatThrowsEndsTheRunCleanly) {
  fake_disk disk;
  disk.files["TOOTHSET.DAT"] = kFourGears;
  recording_console console;
  program_env env{
      disk,
      console,
      [](run_settings& s) { s = settings(0.5, 0.01, 1); },
      [&console] { return std::make_unique<noting_keyboard>(console); },
      [](const gear_list&, const run_settings&, int, train_sink& sink,
         const stop_poll&) -> search_end {
        // One line is handed on before the throw, so the test can tell a report that keeps its
        // accepted trains from one that loses them. The console expected below shows no "1," for
        // this train.
        sink.accept(" 20:40  0.500000  0.000E+000 %\r\n", 1);
        throw std::runtime_error("cannot start a search thread");
      },
  };
  EXPECT_EQ(run_program(env), 1);
  // The keyboard is switched back before the message; the report keeps
  // what was accepted, and is closed.
  EXPECT_EQ(console.text, kHead4 + kPatience +
                              "\nlooping on 1 gear pairs\n<keyboard closed>"
                              "\nRUN FAILED: cannot start a search thread\n\a");
  EXPECT_EQ(disk.files["TOOTHSET.OUT"], kDefaultSettingsReport +
                                            "\r\n 1 GEAR PAIR(S)\r\n\r\n"
                                            " 20:40  0.500000  0.000E+000 %\r\n");
  // Exactly one close: the path through the exception must neither skip it nor repeat it.
  EXPECT_EQ(disk.closes, 1);
}

TEST(Driver, ADialogueThatThrowsEndsTheRunCleanly) {
  // Before the search, the keyboard never switched: the report, still
  // empty, is closed, and the run ends with the message.
  fake_disk disk;
  disk.files["TOOTHSET.DAT"] = kFourGears;
  recording_console console;
  program_env env{
      disk,
      console,
      [](run_settings&) { throw std::runtime_error("no answer"); },
      [&console] { return std::make_unique<noting_keyboard>(console); },
      [](const gear_list&, const run_settings&, int, train_sink&, const stop_poll&) {
        // Not reached, as the dialogue throws first. Had a keyboard been made, its "<keyboard
        // closed>" mark would show up in the console text.
        return search_end::finished;
      },
  };
  EXPECT_EQ(run_program(env), 1);
  EXPECT_EQ(console.text, kHead4 + "\nRUN FAILED: no answer\n\a");
  // A missing entry would read as empty too; the close counted below is what shows that the report
  // had been opened.
  EXPECT_EQ(disk.files["TOOTHSET.OUT"], "");
  EXPECT_EQ(disk.closes, 1);
}

// n gears give n*(n-1)/2 pairs: 200*199/2 = 19900, and none for 0 or 1 gear. A list too short for
// any pair is still a complete run with status 0.
TEST(Driver, PairCounts) {
  struct {
    int gears;
    const char* line;
  } cases[] = {{0, "Number of gears read = 0\nNumber of unique gear pairs = 0\n"},
               {1, "Number of gears read = 1\nNumber of unique gear pairs = 0\n"},
               {200, "Number of gears read = 200\nNumber of unique gear pairs = 19900\n"}};
  for (const auto& c : cases) {
    std::string file = "STARTOFDATA\n";
    for (int i = 0; i < c.gears; ++i) file += std::to_string(20 + i) + "\n";
    fake_disk disk;
    disk.files["TOOTHSET.DAT"] = file;
    // A required ratio of 0 accepts nothing, so even 200 gears end at once.
    fake_run r = run_fake(disk, settings(c.gears == 200 ? 0.0 : 0.5, 0.01, 1));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console,
              kBanner + c.line + kPatience + "\nlooping on 1 gear pairs\n\nNO SOLUTION FOUND\n");
  }
}

// ---------------------------------------------------------------------------
// The built program, run as a user would.

TEST(Program, NormalRun) {
  temp_dir dir;
  // The gears are out of order, one line ends in CRLF and a remark precedes STARTOFDATA, yet the
  // output must equal that of the plain four-gear list.
  dir.write("TOOTHSET.DAT", "; my lathe\nSTARTOFDATA\n60\n20\r\n40\n30\nENDOFDATA\n");
  dir.write("TOOTHSET.OUT", "an old report that must go\n");
  // The answers are ratio, accuracy and maximum pairs, one per line; an empty line keeps the
  // default.
  run_result r = run_toothset(dir, "0.5\n\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, kFourGearsConsole);
  EXPECT_EQ(r.report, kFourGearsReport);
  EXPECT_EQ(r.errors, "");
}

TEST(Program, AReportInUseByAnotherRunIsLeftAlone) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kFourGears);
  const std::string other = "Required ratio = 0.25\r\nAllowable ratio accuracy = 0.01 %\r\n";
  dir.write("TOOTHSET.OUT", other);
  // Another run holds the report, as a run in the middle of its search.
  const int held = open(dir.file("TOOTHSET.OUT").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // An flock lock belongs to the open file, so the program's own open of the same file conflicts
  // with it. LOCK_NB makes the test fail rather than hang if the lock is already taken.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  run_result r = run_toothset(dir, "0.5\n\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, kBanner + "TOOTHSET.OUT IS IN USE BY ANOTHER RUN\n\a");
  EXPECT_EQ(r.report, other) << "the other run's report was touched";
  // Once that run has ended, the report is this run's.
  close(held);
  r = run_toothset(dir, "0.5\n\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, kFourGearsConsole);
  EXPECT_EQ(r.report, kFourGearsReport);
}

// No single pair has ratio 1, so the first size leaves only its heading. Of the three ways to
// split four gears into two pairs, 20:30 with 40:60 and 20:40 with 30:60 match; each counts in
// both orders, giving four trains. In 30:20-40:60 the first pair is inverted: 30/20 * 40/60 = 1.
TEST(Program, TwoSizes) {
  run_result r = run_with_gears(kFourGears, "1\n0.01\n2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, kHead4 + kPrompts + kPatience +
                           "\nlooping on 1 gear pairs\n\nlooping on 2 gear pairs\n1,2,3,4," +
                           kYourData);
  EXPECT_EQ(r.report,
            "Required ratio = 1\r\n"
            "Allowable ratio accuracy = 0.01 %\r\n"
            "\r\n 1 GEAR PAIR(S)\r\n\r\n"
            "\r\n 2 GEAR PAIR(S)\r\n\r\n"
            " 30:20-40:60  1.000000  0.000E+000 %\r\n"
            " 40:20-30:60  1.000000  0.000E+000 %\r\n"
            " 60:30-20:40  1.000000  0.000E+000 %\r\n"
            " 60:40-20:30  1.000000  0.000E+000 %\r\n");
}

TEST(Program, NoSolution) {
  run_result r = run_with_gears(kFourGears, "0.123\n0.00001\n2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, kHead4 + kPrompts + kPatience +
                           "\nlooping on 1 gear pairs\n\nlooping on 2 gear pairs\n"
                           "\nNO SOLUTION FOUND\n");
  // The accuracy 0.00001 appears with a three-digit exponent, 1e-005, where printf on Linux would
  // give 1e-05. The report ends after the headings; "NO SOLUTION FOUND" goes to the console alone.
  EXPECT_EQ(r.report,
            "Required ratio = 0.123\r\n"
            "Allowable ratio accuracy = 1e-005 %\r\n"
            "\r\n 1 GEAR PAIR(S)\r\n\r\n"
            "\r\n 2 GEAR PAIR(S)\r\n\r\n");
}

TEST(Program, RefusedFiles) {
  std::string many = "STARTOFDATA\n";
  // One more than the limit of 200, all with the same tooth count, so equal gears count separately
  // towards it.
  for (int i = 0; i < 201; ++i) many += "25\n";
  struct {
    const char* name;
    const char* gear_file;  // null: no TOOTHSET.DAT
    const char* console;
    int status;
  } cases[] = {
      // No gears is no run: a failure too.
      {"missing data file", nullptr, "FAILED TO OPEN DATA FILE: TOOTHSET.DAT\n\a", 1},
      {"too many gears", many.c_str(), "More than maximum (200) change gears in data file\n\a", 1},
      {"tooth count out of range", "STARTOFDATA\n20\n\t40000 teeth\t\n",
       "Tooth count out of range in data file: 40000 teeth\n\a", 1},
  };
  for (const auto& c : cases) {
    temp_dir dir;
    if (c.gear_file) dir.write("TOOTHSET.DAT", c.gear_file);
    run_result r = run_toothset(dir, "0.5\n\n\n");
    EXPECT_EQ(r.status, c.status) << c.name;
    // The banner is followed directly by the message, so each file is refused before any question
    // is asked. 40000 exceeds the 16-bit maximum of 32767, and its line is quoted without the
    // surrounding tabs.
    EXPECT_EQ(r.console, kBanner + c.console) << c.name;
    EXPECT_EQ(r.report, "") << c.name;  // created and left empty
  }
}

TEST(Program, NoReportFilePossible) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kFourGears);
  // A directory under the report's name makes opening it for writing fail whatever the user's
  // rights, which file permissions would not do for root.
  ASSERT_EQ(mkdir(dir.file("TOOTHSET.OUT").c_str(), 0755), 0);
  run_result r = run_toothset(dir, "\n\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, kBanner + "FAILED TO OPEN OUTPUT FILE: TOOTHSET.OUT\n\a");
}

TEST(Program, ReportOnAFullDisk) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kFourGears);
  // On Linux /dev/full opens normally and fails each write with "no space left", so the error can
  // only show once the report is written out.
  ASSERT_EQ(symlink("/dev/full", dir.file("TOOTHSET.OUT").c_str()), 0);
  run_result r = run_toothset(dir, "\n\n\n");
  EXPECT_EQ(r.status, 1);
  // Both trains are counted before the message, since their lines wait in the buffer until the
  // search is over.
  EXPECT_EQ(r.console,
            kHead4 + kPrompts + kPatience +
                "\nlooping on 1 gear pairs\n1,2,FAILED TO WRITE OUTPUT FILE: TOOTHSET.OUT\n\a");
}

}  // namespace
}  // namespace classic
