// The program's own texts as the tests expect them: the banner, the three
// prompts, the texts around the search, and the worked run on four gears
// (20, 30, 40 and 60 teeth, required ratio 0.5, the other answers left to
// their defaults), which accepts 20:40 and 30:60.
#ifndef TOOTHSET_TESTS_PROGRAM_TEXTS_H_
#define TOOTHSET_TESTS_PROGRAM_TEXTS_H_

#include <string>

namespace testing_support {

/// The banner and the empty line after it.
inline const std::string kBanner = "TOOTHSET CALCULATIONS\n\n";

/// The three prompts, each as it stands before the user's answer.
inline const std::string kPrompt1 = "Required ratio [0.5] ? ";
inline const std::string kPrompt2 = "Allowable ratio accuracy [0.01 %] ? ";
inline const std::string kPrompt3 = "Maximum gear pairs to examine [1] ? ";
/// The three prompts in a row, as the console shows them when the answers
/// come from a pipe (no echo).
inline const std::string kPrompts = kPrompt1 + kPrompt2 + kPrompt3;

/// What the console shows before the search.
inline const std::string kPatience = "\npatience...\n You can press any key to abort\n";
/// The console's closing line when trains were accepted.
inline const std::string kYourData = "\n\nYour data is on: TOOTHSET.OUT\n";
/// The console's closing lines of a run that a key ended.
inline const std::string kAborted = "\nRUN ABORTED BY USER\n" + kYourData;

/// The gear list of the worked run.
inline const std::string kFourGears = "STARTOFDATA\n20\n30\n40\n60\n";
/// The console's counts for it.
inline const std::string kFourGearsCounts =
    "Number of gears read = 4\nNumber of unique gear pairs = 6\n";
/// The console's text before the prompts.
inline const std::string kFourGearsHead = kBanner + kFourGearsCounts;
/// The report's settings lines with the default answers (ratio 0.5).
inline const std::string kDefaultSettingsReport =
    "Required ratio = 0.5\r\nAllowable ratio accuracy = 0.01 %\r\n";
/// The report's header of trains of one pair.
inline const std::string kOnePairHeader = "\r\n 1 GEAR PAIR(S)\r\n\r\n";
/// The two result lines of the worked run.
inline const std::string kFourGearsResults =
    " 20:40  0.500000  0.000E+000 %\r\n"
    " 30:60  0.500000  0.000E+000 %\r\n";
/// The whole report of the worked run.
inline const std::string kFourGearsReport =
    kDefaultSettingsReport + kOnePairHeader + kFourGearsResults;
/// The whole console of the worked run with piped answers.
inline const std::string kFourGearsConsole =
    kFourGearsHead + kPrompts + kPatience + "\nlooping on 1 gear pairs\n1,2," + kYourData;

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_PROGRAM_TEXTS_H_
