// toothset end to end on what a careless or hostile user can hand it: gear
// list files that are empty, binary, huge, oddly ended, too long or out of
// range, files that cannot be opened, a report that cannot be created or
// written, and answers that are long, unprintable, format texts or out of
// range. Each run's console text, report bytes and exit status are compared
// whole.
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/program_texts.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::kAborted;
using testing_support::kBanner;
using testing_support::kFourGears;
using testing_support::kFourGearsReport;
using testing_support::kPatience;
using testing_support::kPrompts;
using testing_support::kYourData;
using testing_support::run_options;
using testing_support::run_result;
using testing_support::run_toothset;
using testing_support::temp_dir;
const std::string kDataFailed = "FAILED TO OPEN DATA FILE: TOOTHSET.DAT\n\a";
const std::string kTooMany = "More than maximum (200) change gears in data file\n\a";
const std::string kWriteFailed = "FAILED TO WRITE OUTPUT FILE: TOOTHSET.OUT\n\a";

struct expected_run {
  std::string console;
  std::string report;
  int status = 0;
};

std::string counts(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += std::to_string(i) + ",";
  return s;
}

// A run that reaches the search: `gears` gears, the settings as the report
// echoes them, and the result lines (without line ends) of each size.
expected_run searched(int gears, const std::string& ratio, const std::string& accuracy,
                      const std::vector<std::vector<std::string>>& sizes,
                      const std::string& after_prompts = "") {
  expected_run e;
  e.console = kBanner + "Number of gears read = " + std::to_string(gears) +
              "\nNumber of unique gear pairs = " + std::to_string(gears * (gears - 1) / 2) + "\n" +
              kPrompts + after_prompts + kPatience;
  e.report = "Required ratio = " + ratio + "\r\nAllowable ratio accuracy = " + accuracy + " %\r\n";
  int matches = 0;
  for (size_t k = 1; k <= sizes.size(); ++k) {
    e.console += "\nlooping on " + std::to_string(k) + " gear pairs\n";
    e.report += "\r\n " + std::to_string(k) + " GEAR PAIR(S)\r\n\r\n";
    e.console += counts(matches + 1, matches + static_cast<int>(sizes[k - 1].size()));
    matches += static_cast<int>(sizes[k - 1].size());
    for (const std::string& line : sizes[k - 1]) e.report += line + "\r\n";
  }
  e.console += matches ? kYourData : "\nNO SOLUTION FOUND\n";
  return e;
}

// A run with the default settings and trains of one pair.
expected_run defaults(int gears, const std::vector<std::string>& lines = {}) {
  return searched(gears, "0.5", "0.01", {lines});
}

// A gear list that the reader refuses with `message`.
expected_run refused(const std::string& message) { return {kBanner + message, "", 1}; }

std::string exact(int left, int right) {
  return " " + std::to_string(left) + ":" + std::to_string(right) + "  0.500000  0.000E+000 %";
}

void expect_run(const run_result& got, const expected_run& want) {
  EXPECT_EQ(got.console, want.console);
  EXPECT_EQ(got.report, want.report);
  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.errors, "");
}

std::string repeat(const std::string& s, size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

std::string gear_lines(int from, int to) {
  std::string s;
  for (int t = from; t <= to; ++t) s += std::to_string(t) + "\n";
  return s;
}

// ---- Gear list files --------------------------------------------------------

struct gear_file_case {
  const char* name;
  std::function<std::string()> file;
  std::function<expected_run()> expected;
};

// The case by its name, in test names and messages.
void PrintTo(const gear_file_case& c, std::ostream* os) { *os << c.name; }

std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

const gear_file_case kGearFiles[] = {
    {"Empty", [] { return std::string(); }, [] { return defaults(0); }},
    {"BinaryGarbage",
     [] {
       std::string s = random_bytes(1 << 16, 7);
       EXPECT_EQ(s.find("STARTOFDATA"), std::string::npos);
       return s;
     },
     [] { return defaults(0); }},
    // Bytes 128 to 255 are no white space: 800 of them without a line end
    // are ten pieces of 80, ten gears of no teeth, which mesh with nothing.
    {"HighBytesInTheData",
     [] {
       std::string s = "STARTOFDATA\n";
       for (int i = 0; i < 800; ++i) s += static_cast<char>(0x80 + i % 128);
       return s;
     },
     [] { return defaults(10); }},
    {"ControlCharactersAreAGearOfNoTeeth",
     [] { return std::string("STARTOFDATA\n\x01\x02\x7f\x1b[0m\n20\n40\n"); },
     [] { return defaults(3, {exact(20, 40)}); }},
    {"NulEndsTheTextOfItsPiece", [] { return std::string("STARTOFDATA\n20\0 99\n\0;x\n40\n", 26); },
     [] { return defaults(2, {exact(20, 40)}); }},
    {"NulBeforeTheStartMarkerHidesIt", [] { return std::string("\0STARTOFDATA\n20\n40\n", 19); },
     [] { return defaults(0); }},
    {"MegabyteOfBlanksAfterANumber",
     [] { return "STARTOFDATA\n40\n30" + repeat(" \t", 1 << 19) + "\n60\n"; },
     [] { return defaults(3, {exact(30, 60)}); }},
    {"MegabyteLineOfLettersIsTooManyGears",
     [] { return "STARTOFDATA\n30" + std::string(1 << 20, 'x') + "\n"; },
     [] { return refused(kTooMany); }},
    {"MegabytePreambleWithAMarkerAcrossTwoPieces",
     [] { return std::string(75, '-') + "STARTOFDATA" + std::string(1 << 20, '-') + "\n20\n40\n"; },
     [] { return defaults(0); }},
    {"MillionPreambleLines", [] { return repeat("preamble\n", 1000000) + "STARTOFDATA\n20\n40\n"; },
     [] { return defaults(2, {exact(20, 40)}); }},
    {"MillionCommentAndBlankLines",
     [] { return "STARTOFDATA\n20\n" + repeat("; remark\n\n \t\r\n", 500000) + "40\n"; },
     [] { return defaults(2, {exact(20, 40)}); }},
    {"MillionGearLines", [] { return "STARTOFDATA\n" + repeat("20\n", 1000000); },
     [] { return refused(kTooMany); }},
    {"NoLineEndAtTheEnd", [] { return std::string("STARTOFDATA\n20\n40"); },
     [] { return defaults(2, {exact(20, 40)}); }},
    {"LoneCarriageReturnsEndNoLine", [] { return std::string("STARTOFDATA\r20\r40\r"); },
     [] { return defaults(0); }},
    {"CarriageReturnsInsideLines", [] { return std::string("STARTOFDATA\n20\r60\n\r\r\n40\r\n"); },
     [] { return defaults(2, {exact(20, 40)}); }},
    {"CtrlZEndsTheFile",
     [] {
       return std::string(
           "STARTOFDATA\n20\n40\n\x1a"
           "60\n30\n");
     },
     [] { return defaults(2, {exact(20, 40)}); }},
    {"CtrlZInsideANumber",
     [] {
       return std::string(
           "STARTOFDATA\n40\n2\x1a"
           "0\n");
     },
     [] { return defaults(2); }},
    {"CtrlZBeforeTheStartMarker", [] { return std::string("\x1aSTARTOFDATA\n20\n40\n"); },
     [] { return defaults(0); }},
    {"Exactly200Gears", [] { return "STARTOFDATA\n" + gear_lines(1, 200); },
     [] {
       std::vector<std::string> lines;
       for (int a = 1; a <= 100; ++a) lines.push_back(exact(a, 2 * a));
       return defaults(200, lines);
     }},
    {"Exactly200GearsThenCommentsAndTheEndMarker",
     [] { return "STARTOFDATA\n" + gear_lines(1, 200) + "; done\n\nENDOFDATA\n999\n"; },
     [] {
       std::vector<std::string> lines;
       for (int a = 1; a <= 100; ++a) lines.push_back(exact(a, 2 * a));
       return defaults(200, lines);
     }},
    {"Gears201", [] { return "STARTOFDATA\n" + gear_lines(1, 201); },
     [] { return refused(kTooMany); }},
    {"ToothCountLimits", [] { return std::string("STARTOFDATA\n32767.9\n-32768.9\n1e-400\n"); },
     [] { return defaults(3); }},
    {"ToothCountTooLarge", [] { return std::string("STARTOFDATA\n20\n32768\n"); },
     [] { return refused("Tooth count out of range in data file: 32768\n\a"); }},
    {"ToothCountTooSmall", [] { return std::string("STARTOFDATA\n-32769\n"); },
     [] { return refused("Tooth count out of range in data file: -32769\n\a"); }},
    {"ToothCountByExponent", [] { return std::string("STARTOFDATA\n\t1D5, big\n"); },
     [] { return refused("Tooth count out of range in data file: 1D5, big\n\a"); }},
    {"ToothCountOverflowsADouble", [] { return std::string("STARTOFDATA\n1e400\n"); },
     [] { return refused("Tooth count out of range in data file: 1e400\n\a"); }},
    {"ToothCountOfManyDigits", [] { return "STARTOFDATA\n" + std::string(70, '9') + "\n"; },
     [] {
       return refused("Tooth count out of range in data file: " + std::string(70, '9') + "\n\a");
     }},
    {"OutOfRangeLineHoldingFormatTexts",
     [] { return std::string("STARTOFDATA\n   70000 ; %s%n%d%%  \r\n"); },
     [] { return refused("Tooth count out of range in data file: 70000 ; %s%n%d%%\n\a"); }},
};

class GearFile : public testing::TestWithParam<gear_file_case> {};

TEST_P(GearFile, RunsAsTheFileSays) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", GetParam().file());
  expect_run(run_toothset(dir, ""), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(Hostile, GearFile, testing::ValuesIn(kGearFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Files that cannot be opened, read or written ---------------------------

const std::string& kSmallGears = kFourGears;

TEST(HostileFiles, DataFileThatIsADirectoryCannotBeOpened) {
  temp_dir dir;
  ASSERT_EQ(mkdir(dir.file("TOOTHSET.DAT").c_str(), 0755), 0);
  expect_run(run_toothset(dir, ""), {kBanner + kDataFailed, "", 1});
}

TEST(HostileFiles, DataFileLinkedToADirectoryCannotBeOpened) {
  temp_dir dir;
  ASSERT_EQ(symlink("/", dir.file("TOOTHSET.DAT").c_str()), 0);
  expect_run(run_toothset(dir, ""), {kBanner + kDataFailed, "", 1});
}

TEST(HostileFiles, DataFileWhoseReadingFailsAtOnceHoldsNoGears) {
  // Reading a process's memory file from its start fails: the reader
  // takes that as the end of the file.
  temp_dir dir;
  ASSERT_EQ(symlink("/proc/self/mem", dir.file("TOOTHSET.DAT").c_str()), 0);
  expect_run(run_toothset(dir, ""), defaults(0));
}

// The child's status when the nobody account cannot reach the program.
constexpr int kProgramOutOfReach = 124;

// Runs toothset in `dir` as a user who may not read what its owner locked:
// the nobody account when the tests run as root, the tester otherwise.
// Standard input is empty. `skip` says why it could not be run so, if so.
run_result run_unprivileged(const temp_dir& dir, std::string* skip) {
  run_result result;
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (geteuid() == 0) {
    struct passwd* nobody = getpwnam("nobody");
    if (!nobody) {
      *skip = "running as root and there is no nobody account to drop to";
      return result;
    }
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    // The account must reach the directory and create the report in it.
    chmod(dir.path().c_str(), 0777);
  }
  int out[2];
  if (pipe(out) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
      _exit(125);
    // A build inside a folder closed to others (a clone under root's 0700
    // home) cannot be run by nobody at all.
    if (access(testing_support::toothset_binary(), X_OK) != 0) _exit(kProgramOutOfReach);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    freopen("/dev/null", "r", stdin);
    execl(testing_support::toothset_binary(), "toothset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) result.console.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (geteuid() == 0 && result.status == kProgramOutOfReach)
    *skip = std::string("the nobody account cannot reach ") + testing_support::toothset_binary();
  result.report = dir.read("TOOTHSET.OUT");
  return result;
}

TEST(HostileFiles, UnreadableDataFileCannotBeOpened) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kSmallGears);
  ASSERT_EQ(chmod(dir.file("TOOTHSET.DAT").c_str(), 0), 0);
  std::string skip;
  run_result r = run_unprivileged(dir, &skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  // The file really is unreadable for the user that ran the program.
  EXPECT_EQ(r.console, kBanner + kDataFailed);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.status, 1);
}

TEST(HostileFiles, ReportBlockedByADirectory) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kSmallGears);
  ASSERT_EQ(mkdir(dir.file("TOOTHSET.OUT").c_str(), 0755), 0);
  run_result r = run_toothset(dir, "");
  EXPECT_EQ(r.console, kBanner + "FAILED TO OPEN OUTPUT FILE: TOOTHSET.OUT\n\a");
  EXPECT_EQ(r.status, 1);
  struct stat st;
  ASSERT_EQ(stat(dir.file("TOOTHSET.OUT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the directory in the way was touched";
}

// The report on a full disk: every write to /dev/full fails.
struct full_disk_case {
  const char* name;
  std::function<std::string()> gears;  // null: no data file
  std::function<expected_run()> expected;
};

// The case by its name, in test names and messages.
void PrintTo(const full_disk_case& c, std::ostream* os) { *os << c.name; }

const full_disk_case kFullDisk[] = {
    // The report is written once the run ends; nothing then is a success.
    {"SmallReport", [] { return kSmallGears; },
     [] {
       expected_run e = defaults(4, {exact(20, 40), exact(30, 60)});
       e.console = e.console.substr(0, e.console.find(kYourData)) + kWriteFailed;
       e.report = "";
       e.status = 1;
       return e;
     }},
    {"NoSolution", [] { return std::string("STARTOFDATA\n20\n30\n"); },
     [] {
       expected_run e = defaults(2);
       e.console = e.console.substr(0, e.console.find("\nNO SOLUTION FOUND")) + kWriteFailed;
       e.report = "";
       e.status = 1;
       return e;
     }},
    // Nothing to write: an empty report on a full disk is still complete.
    {"NoDataFile", nullptr,
     [] {
       return expected_run{kBanner + kDataFailed, "", 1};
     }},
    {"TooManyGears", [] { return "STARTOFDATA\n" + gear_lines(1, 201); },
     [] { return refused(kTooMany); }},
};

class FullDisk : public testing::TestWithParam<full_disk_case> {};

TEST_P(FullDisk, IsAFailureAndNeverYourDataIsOn) {
  temp_dir dir;
  if (GetParam().gears) dir.write("TOOTHSET.DAT", GetParam().gears());
  ASSERT_EQ(symlink("/dev/full", dir.file("TOOTHSET.OUT").c_str()), 0);
  run_result r = run_toothset(dir, "");
  expected_run e = GetParam().expected();
  EXPECT_EQ(r.console, e.console);
  EXPECT_EQ(r.status, e.status);
}

INSTANTIATE_TEST_SUITE_P(Hostile, FullDisk, testing::ValuesIn(kFullDisk),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(HostileFiles, FullDiskDuringALongReportStopsTheSearchAtOnce) {
  // 10000 accepted trains, far more than the report's buffer holds: the
  // first write to the disk fails in the middle of the search.
  temp_dir dir;
  dir.write("TOOTHSET.DAT", "STARTOFDATA\n" + repeat("20\n", 100) + repeat("40\n", 100));
  ASSERT_EQ(symlink("/dev/full", dir.file("TOOTHSET.OUT").c_str()), 0);
  run_result r = run_toothset(dir, "");
  EXPECT_THAT(r.console, StartsWith(kBanner + "Number of gears read = 200\n"));
  EXPECT_THAT(r.console, EndsWith(kWriteFailed));
  EXPECT_THAT(r.console, Not(HasSubstr("Your data is on")));
  EXPECT_THAT(r.console, Not(HasSubstr("10000,"))) << "the search went on after the failure";
  EXPECT_EQ(r.status, 1);
}

// ---- Answers ------------------------------------------------------------------

struct answer_case {
  const char* name;
  std::string gears;
  std::string input;
  std::function<expected_run()> expected;
};

// The case by its name, in test names and messages.
void PrintTo(const answer_case& c, std::ostream* os) { *os << c.name; }

const std::string kTwoGears = "STARTOFDATA\n20\n40\n";

const answer_case kAnswers[] = {
    {"EndOfInputAtTheFirstPrompt", kSmallGears, "",
     [] {
       return defaults(4, {exact(20, 40), exact(30, 60)});
     }},
    {"EndOfInputInsideTheFirstAnswer", kSmallGears, "1",
     [] { return searched(4, "1", "0.01", {{}}); }},
    {"EndOfInputAtTheSecondPrompt", kSmallGears, "1\n",
     [] { return searched(4, "1", "0.01", {{}}); }},
    {"EndOfInputAtTheThirdPrompt", kSmallGears, "1\n0.01\n",
     [] { return searched(4, "1", "0.01", {{}}); }},
    // Only the first 39 characters of a line count, and the rest of a long
    // line is never taken as a later answer.
    {"LongLineWithTheNumberFirst", kSmallGears, "1" + std::string(1 << 20, '0') + "\n\n2\n",
     [] {
       return searched(4, "1e+038", "0.01", {{}, {}});
     }},
    {"LongLineWithTheNumberAfter39Characters", kSmallGears,
     std::string(39, ' ') + "1\n" + std::string(1 << 20, '7') + "\n\n",
     [] {
       return searched(
           4, "0.5", "7.77778e+038",
           {{" 20:30  0.666667  3.333E+001 %", exact(20, 40), " 20:60  0.333333  -3.333E+001 %",
             " 30:40  0.750000  5.000E+001 %", exact(30, 60), " 40:60  0.666667  3.333E+001 %"}});
     }},
    {"ControlCharacters", kSmallGears, std::string("\x1b[2J1\n\t 0.01\x07\n\x7f\b2\n"),
     [] {
       return defaults(4, {exact(20, 40), exact(30, 60)});
     }},
    {"NulEndsTheAnswer", kSmallGears,
     std::string("1\0"
                 "9\n\0"
                 "5\n\n",
                 8),
     [] { return searched(4, "1", "0.01", {{}}); }},
    {"CarriageReturnLineEnds", kSmallGears, "1\r\n0.01\r\n2\r\n",
     [] {
       return searched(
           4, "1", "0.01",
           {{},
            {" 30:20-40:60  1.000000  0.000E+000 %", " 40:20-30:60  1.000000  0.000E+000 %",
             " 60:30-20:40  1.000000  0.000E+000 %", " 60:40-20:30  1.000000  0.000E+000 %"}});
     }},
    {"FormatTexts", kSmallGears, "%s%n%s%n\n%d%x%p\n%n%n%n\n",
     [] {
       return defaults(4, {exact(20, 40), exact(30, 60)});
     }},
    {"InfiniteRatioAndAccuracy", kSmallGears, "1e999\n-1e999\n",
     [] { return searched(4, "inf", "-inf", {{}}); }},
    {"NotANumberRatio", kSmallGears, "nan\n", [] { return searched(4, "nan", "0.01", {{}}); }},
    {"InfiniteAccuracyAcceptsEveryPair", kSmallGears, "\ninf\n",
     [] {
       return searched(
           4, "0.5", "inf",
           {{" 20:30  0.666667  3.333E+001 %", exact(20, 40), " 20:60  0.333333  -3.333E+001 %",
             " 30:40  0.750000  5.000E+001 %", exact(30, 60), " 40:60  0.666667  3.333E+001 %"}});
     }},
    {"HexadecimalRatio", kSmallGears, "0x1p-1\n",
     [] {
       return defaults(4, {exact(20, 40), exact(30, 60)});
     }},
    {"MaximumPairsBeyondTheShortRange", kTwoGears, "\n\n99999\n",
     [] { return defaults(2, {exact(20, 40)}); }},
    {"MaximumPairsNegative", kTwoGears, "\n\n-32768\n",
     [] { return defaults(2, {exact(20, 40)}); }},
    {"MaximumPairsLargestShort", kTwoGears, "\n\n32767\n",
     [] {
       return searched(2, "0.5", "0.01", {{exact(20, 40)}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
                       "Maximum gear pairs limited to 10\n");
     }},
};

class Answer : public testing::TestWithParam<answer_case> {};

TEST_P(Answer, IsTakenAsTheDialogueSays) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", GetParam().gears);
  expect_run(run_toothset(dir, GetParam().input), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(Hostile, Answer, testing::ValuesIn(kAnswers),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Limits and standard descriptors ---------------------------------------

TEST(HostileLimits, ReportBeyondTheFileSizeLimitIsAFailedWrite) {
  // The report is written when the run ends: the limit cuts it there.
  {
    temp_dir dir;
    dir.write("TOOTHSET.DAT", kSmallGears);
    run_options limit;
    limit.file_size_limit = 100;
    run_result r = run_toothset(dir, "", limit);
    expected_run e = defaults(4, {exact(20, 40), exact(30, 60)});
    EXPECT_EQ(r.console, e.console.substr(0, e.console.find(kYourData)) + kWriteFailed);
    EXPECT_EQ(r.report, kFourGearsReport.substr(0, 100));
    EXPECT_EQ(r.status, 1);
  }
  // 10000 accepted trains: the limit is met in the middle of the search,
  // which stops there.
  {
    temp_dir dir;
    dir.write("TOOTHSET.DAT", "STARTOFDATA\n" + repeat("20\n", 100) + repeat("40\n", 100));
    run_options limit;
    limit.file_size_limit = 1000;
    run_result r = run_toothset(dir, "", limit);
    EXPECT_THAT(r.console, EndsWith(kWriteFailed));
    EXPECT_THAT(r.console, Not(HasSubstr("10000,"))) << "the search went on after the failure";
    EXPECT_EQ(r.report.size(), 1000u);
    EXPECT_EQ(r.status, 1);
  }
}

TEST(HostileLimits, CpuTimeLimitEndsTheSearchWithTheReportComplete) {
  // 200 gears and trains of up to four pairs: far more than a second of
  // work, so the limit comes during the search.
  temp_dir dir;
  dir.write("TOOTHSET.DAT", "STARTOFDATA\n" + gear_lines(20, 219));
  run_options limit;
  limit.cpu_seconds = 1;
  run_result r = run_toothset(dir, "0.5\n0.0001\n4\n", limit);
  EXPECT_EQ(r.status, 128 + SIGXCPU);
  EXPECT_THAT(r.console, EndsWith(kAborted));
  EXPECT_THAT(r.report, StartsWith("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n"
                                   "\r\n 1 GEAR PAIR(S)\r\n\r\n"));
  EXPECT_THAT(r.report, EndsWith("\r\nRUN ABORTED BY USER"));
}

TEST(HostileDescriptors, ClosedStandardStreamsNeverReachTheReport) {
  for (bool all : {false, true}) {
    temp_dir dir;
    dir.write("TOOTHSET.DAT", kSmallGears);
    run_options closed;
    closed.close_output = true;
    closed.close_input_and_errors = all;
    run_result r = run_toothset(dir, "0.5\n\n\n", closed);
    EXPECT_EQ(r.report, kFourGearsReport) << (all ? "0, 1 and 2 closed" : "1 closed");
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
