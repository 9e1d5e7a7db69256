#include "classic/settings_dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/console_capture.h"
#include "tests/program_runner.h"
#include "tests/program_texts.h"

namespace {

using classic::run_settings;
using testing_support::fake_console;
using testing_support::run_captured;
using testing_support::run_with_gears;
using testing_support::temp_dir;

using testing_support::kBanner;
using testing_support::kFourGears;
using testing_support::kFourGearsConsole;
using testing_support::kFourGearsHead;
using testing_support::kFourGearsReport;
using testing_support::kPatience;
using testing_support::kPrompts;
using testing_support::kYourData;

struct dialogue_case {
  std::string input;
  double ratio;
  double accuracy;
  int max_pairs;
  std::string after_prompts;  // the console after the three prompts
};

TEST(SettingsDialogue, AnswersDefaultsAndTheLimitOfTenPairs) {
  const dialogue_case cases[] = {
      {"\n\n\n", 0.5, 0.01, 1, ""},
      {"", 0.5, 0.01, 1, ""},
      {"abc\nx\n?\n", 0.5, 0.01, 1, ""},
      {"1.75\n0.5\n3\n", 1.75, 0.5, 3, ""},
      {"1.75\n", 1.75, 0.01, 1, ""},
      {"\n\n2.9\n", 0.5, 0.01, 2, ""},
      {"\n-1\n0\n", 0.5, -1, 0, ""},
      {"\n\n-5\n", 0.5, 0.01, -5, ""},
      {"\n\n10\n", 0.5, 0.01, 10, ""},
      {"\n\n11\n", 0.5, 0.01, 10, "Maximum gear pairs limited to 10\n"},
      {"\n\n32767\n", 0.5, 0.01, 10, "Maximum gear pairs limited to 10\n"},
      {"\n\n40000\n", 0.5, 0.01, 1, ""},  // beyond a 16-bit integer: no value
      {"0.5\r\n0.01\r\n1\r\n", 0.5, 0.01, 1, ""},
  };
  for (const auto& c : cases) {
    // Start from settings other than the defaults: every field is set.
    run_settings got{9, 9, 9};
    fake_console console(c.input);
    classic::ask_settings_on(console.io(), got);
    EXPECT_EQ(got.required_ratio, c.ratio) << c.input;
    EXPECT_EQ(got.accuracy, c.accuracy) << c.input;
    EXPECT_EQ(got.max_pairs, c.max_pairs) << c.input;
    EXPECT_EQ(console.out(), kPrompts + c.after_prompts) << c.input;
  }
}

// On the real console the prompts and the line about the limit are on
// standard output before the dialogue returns; the answers come from
// standard input.
TEST(SettingsDialogue, TalksOnStandardOutputAndInput) {
  run_settings start{9, 9, 9};
  std::string block(sizeof start, '\0');
  std::memcpy(block.data(), &start, sizeof start);
  auto run = run_captured("1.75\n\n11\n", block, [](char* b) {
    run_settings s;
    std::memcpy(&s, b, sizeof s);
    classic::ask_settings(s);
    std::memcpy(b, &s, sizeof s);
  });
  EXPECT_TRUE(run.ended);
  run_settings got;
  std::memcpy(&got, run.block.data(), sizeof got);
  EXPECT_EQ(got.required_ratio, 1.75);
  EXPECT_EQ(got.accuracy, 0.01);
  EXPECT_EQ(got.max_pairs, 10);
  EXPECT_EQ(run.out, kPrompts + "Maximum gear pairs limited to 10\n");
}

// Whole runs of the program, answering the prompts as a user would.

// The typical run: 0.5, 0.01 % and one pair, however the answers give them.
TEST(SettingsDialogueRun, DefaultsFromEmptyNonNumericAndMissingAnswers) {
  const std::string& console = kFourGearsConsole;
  const std::string& report = kFourGearsReport;
  for (const std::string input : {"\n\n\n", "abc\n?\nmany\n", "", "0.5\n", "0.5\n0.01\n1\n"}) {
    const auto r = run_with_gears(kFourGears, input);
    EXPECT_EQ(r.console, console) << input;
    EXPECT_EQ(r.report, report) << input;
    EXPECT_EQ(r.status, 0) << input;
  }
}

// An answer line that never ends, as from /dev/zero: 16 MB of NUL bytes
// and no line end. The program keeps only the start of it, so it runs the
// same way in 32 MB of address space as with an empty answer.
TEST(SettingsDialogueRun, AnEndlessAnswerLineTakesNoMoreMemory) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kFourGears);
  testing_support::run_options limited;
  if (testing_support::kAddressSpaceLimits) limited.address_space_limit = 32ul << 20;
  const auto r = testing_support::run_program(dir, testing_support::toothset_binary(),
                                              std::string(16 << 20, '\0'), limited);
  EXPECT_EQ(r.console,
            kFourGearsHead + kPrompts + kPatience + "\nlooping on 1 gear pairs\n1,2," + kYourData);
  EXPECT_EQ(r.report,
            "Required ratio = 0.5\r\nAllowable ratio accuracy = 0.01 %\r\n"
            "\r\n 1 GEAR PAIR(S)\r\n\r\n"
            " 20:40  0.500000  0.000E+000 %\r\n"
            " 30:60  0.500000  0.000E+000 %\r\n");
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 0);
}

TEST(SettingsDialogueRun, TheAnswersAreUsed) {
  const auto r = run_with_gears(kFourGears, "1.5\n0\n1\n");
  EXPECT_EQ(r.console,
            kFourGearsHead + kPrompts + kPatience + "\nlooping on 1 gear pairs\n1,2," + kYourData);
  EXPECT_EQ(r.report,
            "Required ratio = 1.5\r\nAllowable ratio accuracy = 0 %\r\n"
            "\r\n 1 GEAR PAIR(S)\r\n\r\n"
            " 30:20  1.500000  0.000E+000 %\r\n"
            " 60:40  1.500000  0.000E+000 %\r\n");
  EXPECT_EQ(r.status, 0);
}

TEST(SettingsDialogueRun, AnAccuracyThatAcceptsNothing) {
  const auto r = run_with_gears(kFourGears, "0.5\n-1\n0\n");
  EXPECT_EQ(r.console, kFourGearsHead + kPrompts + kPatience +
                           "\nlooping on 1 gear pairs\n\nNO SOLUTION FOUND\n");
  EXPECT_EQ(r.report,
            "Required ratio = 0.5\r\nAllowable ratio accuracy = -1 %\r\n"
            "\r\n 1 GEAR PAIR(S)\r\n\r\n");
}

TEST(SettingsDialogueRun, MoreThanTenPairsSearchesTen) {
  const auto r = run_with_gears("STARTOFDATA\n20\n40\n60\nENDOFDATA\n", "\n\n25\n");
  std::string console = kBanner + "Number of gears read = 3\nNumber of unique gear pairs = 3\n" +
                        kPrompts + "Maximum gear pairs limited to 10\n" + kPatience +
                        "\nlooping on 1 gear pairs\n1,";
  std::string report =
      "Required ratio = 0.5\r\nAllowable ratio accuracy = 0.01 %\r\n"
      "\r\n 1 GEAR PAIR(S)\r\n\r\n 20:40  0.500000  0.000E+000 %\r\n";
  for (int k = 2; k <= 10; ++k) {
    console += "\nlooping on " + std::to_string(k) + " gear pairs\n";
    report += "\r\n " + std::to_string(k) + " GEAR PAIR(S)\r\n\r\n";
  }
  EXPECT_EQ(r.console, console + kYourData);
  EXPECT_EQ(r.report, report);
  EXPECT_EQ(r.status, 0);
}

}  // namespace
