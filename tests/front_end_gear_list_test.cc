// The gear list as a user of the commands meets it: lists written as people
// write them, lines that cannot be read, and the gears given on the command
// line. The built program runs in a fresh directory with its own files;
// standard output, standard error and the exit status are compared whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/many_gears.h"
#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

// A text with its NUL bytes, from a literal.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
  // The array length N counts the terminating NUL, so N - 1 keeps the text alone, NUL bytes inside
  // it included. Building the string from a plain pointer would stop at the first NUL:
  // "STARTOFDATA\n4\0" "0\n30\n" would end after the 4. Such a literal is written in two pieces
  // because "\00" would otherwise be read as one octal escape and the digit would be lost.
  return std::string(literal, N - 1);
}

using testing_support::example;

// One run of the program. The texts are std::string and not const char* since rows join shared
// endings to their own first lines, and since a gear list may hold NUL bytes that a pointer would
// cut off.
struct gear_list_case {
  const char* name;
  std::string gears;  // TOOTHSET.DAT
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

// Runs each row by itself and compares everything it gives. The other files are the same for all
// rows of a call and are written into every row's directory, so a row picks its own by naming it
// in the arguments.
void expect_runs(const std::vector<gear_list_case>& cases,
                 const std::map<std::string, std::string>& other_files = {}) {
  for (const gear_list_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each row: a file one run leaves behind cannot change what the next one reads
    // or pass for its report.
    temp_dir dir;
    // The gear list is written even for rows that give --teeth, which is how those rows show that
    // the list is left alone.
    dir.write("TOOTHSET.DAT", c.gears);
    for (const auto& [name, content] : other_files) dir.write(name, content);
    const run_result r = run_toothset_with(dir, c.args);
    EXPECT_EQ(r.console, c.out);
    EXPECT_EQ(r.errors, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.report, "<missing>");
  }
}

// The first two lines for a ratio target of 2/3, shared by a lenient run and a --teeth run. The
// decimal has ten significant digits, its last one rounded up.
const char kRatioTwoThirds[] =
    "target:     ratio 2/3\n"
    "ratio:      2/3 = 0.6666666667\n";

// Counts come from the text: 40, 50, 60, 2x30 and 57 make the 6 gears of the first row. Its second
// train is 50*60/(40*57) = 3000/2280 = 1.315789, which is 1.316 % under 4/3. In the row with
// fixed: 1/2, 1.5 mm on 8 tpi (3.175 mm) needs 60/127, and half of the turning is already lost in
// the fixed gearing, so the gears must give 120/127.
TEST(FrontEndGearList, ListsAsPeopleWriteThem) {
  expect_runs({
      {"no start marker, remarks and two of a size",
       "40\n50\n; spare\n\n60\n2x30\n57 (metric)\n",
       {"find", "-r", "4/3", "-n", "2"},
       "target:     ratio 4/3\n"
       "ratio:      4/3 = 1.333333333\n"
       "gears:      6, trains of 1 to 2 pairs\n"
       "\n"
       "rank  train        drivers  driven        ratio     error\n"
       "   1  40:30        40       30      1.333333333     exact\n"
       "   2  50:40-60:57  50 60    40 57   1.315789474  -1.316 %\n",
       "",
       0},
      {"40 x2 meshes with itself",
       "STARTOFDATA\n40 x2\n60\n",
       {"find", "-r", "1", "-n", "1", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n1,1,40,40,40:40,1,,0\n",
       "",
       0},
      // The count is the side under 10: "40x2" is two 40s, not forty 2s.
      {"the count on either side",
       "STARTOFDATA\n40x2\n2 x 60\n",
       {"find", "-r", "1", "-n", "2", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n1,1,40,40,40:40,1,,0\n"
       "2,1,60,60,60:60,1,,0\n",
       "",
       0},
      {"free text without a start marker",
       "Gears of my lathe\n40\nforty\n60\n",
       {"find", "-r", "2/3", "-n", "1"},
       "",
       "toothset: TOOTHSET.DAT:1: \"Gears of my lathe\" is not a positive whole tooth count\n"
       "toothset: TOOTHSET.DAT:3: \"forty\" is not a positive whole tooth count\n"
       "toothset: the gear list \"TOOTHSET.DAT\" is refused: 2 lines cannot be read (free text "
       "belongs before a line STARTOFDATA; --lenient leaves such lines out)\n",
       1},
      {"lenient",
       "Gears of my lathe\n40\nforty\n60\n",
       {"find", "-r", "2/3", "-n", "1", "--lenient"},
       std::string(kRatioTwoThirds) + "gears:      2, trains of 1 to 2 pairs\n"
                                      "\n"
                                      "rank  train  drivers  driven         ratio  error\n"
                                      "   1  40:60  40       60      0.6666666667  exact\n",
       "toothset: TOOTHSET.DAT:1: \"Gears of my lathe\" is not a positive whole tooth count; "
       "line left out\n"
       "toothset: TOOTHSET.DAT:3: \"forty\" is not a positive whole tooth count; line left out\n",
       0},
      {"a byte-order mark before the first header line",
       "\xEF\xBB\xBF"
       "fixed: 1/2\nleadscrew: 8 tpi\nSTARTOFDATA\n30\n40\n60\n",
       {"find", "-t", "1.5mm", "-n", "1"},
       "target:     thread 1.5 mm\n"
       "leadscrew:  8 tpi\n"
       "fixed:      0.5\n"
       "ratio:      120/127 = 0.9448818898\n"
       "gears:      3, trains of 1 to 2 pairs\n"
       "accuracy:   none given (-a PERCENT): the nearest trains, the best 20.62 % off\n"
       "\n"
       "rank  train  drivers  driven  ratio        pitch     error\n"
       "   1  30:40  30       40       0.75  1.190625 mm  -20.62 %\n",
       "",
       0},
      {"CR alone ends a line",
       "STARTOFDATA\r30\r40\r60\r",
       {"find", "-r", "1/2", "-n", "1", "--csv"},
       "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n1,1,30,60,30:60,0.5,,0\n",
       "",
       0},
  });
}

// Any one line that cannot be read stops the run with status 1 and an empty standard output, and
// the message gives the line's number and text. Bytes that cannot be shown, a NUL or a stray
// non-UTF-8 byte, appear there as "?".
TEST(FrontEndGearList, LinesThatCannotBeReadRefuseIt) {
  // The ending for a header line. It does not offer --lenient, because that option leaves out gear
  // lines only: the row with "fixed: 0" is refused with it as well.
  const std::string refused =
      "toothset: the gear list \"TOOTHSET.DAT\" is refused: 1 line cannot "
      "be read\n";
  // The ending for a gear line, which does offer --lenient, since leaving the line out would let
  // the run go on.
  const std::string gear_refused =
      "toothset: the gear list \"TOOTHSET.DAT\" is refused: 1 line cannot be read (--lenient "
      "leaves such gear lines out)\n";
  const std::string gears = "leadscrew: 8 tpi\nSTARTOFDATA\n30\n40\n60\n";
  // In "20 x40" neither side is under 10, so neither can be the count and the line is refused
  // rather than guessed at. The last row goes one gear over the limit: 999 and the two of 2x40
  // make 1001.
  expect_runs({
      {"a fixed gearing that is no ratio",
       "fixed: 1:2\n" + gears,
       {"find", "-t", "1.5mm"},
       "",
       "toothset: TOOTHSET.DAT:1: \"fixed: 1:2\" is not a positive ratio such as 0.5 or 1/2\n" +
           refused,
       1},
      {"lenient takes no bad header line",
       "fixed: 0\n" + gears,
       {"find", "-t", "1.5mm", "--lenient"},
       "",
       "toothset: TOOTHSET.DAT:1: \"fixed: 0\" is not a positive ratio such as 0.5 or 1/2\n" +
           refused,
       1},
      {"two leadscrews",
       "leadscrew: 3 mm ; the old one\n" + gears,
       {"find", "-t", "1.5mm"},
       "",
       "toothset: TOOTHSET.DAT:2: \"leadscrew: 8 tpi\" gives the leadscrew a second time\n" +
           refused,
       1},
      {"a profile line that cannot be read",
       "module: 0\n" + gears,
       {"find", "-r", "2"},
       "",
       "toothset: TOOTHSET.DAT:1: module: not a module such as 1 or 1.5\n" + refused,
       1},
      {"a NUL inside a gear line",
       bytes("STARTOFDATA\n4\0"
             "0\n30\n"),
       {"find", "-r", "1"},
       "",
       "toothset: TOOTHSET.DAT:2: \"4?0\" holds a NUL byte\n" + gear_refused,
       1},
      {"text that is no UTF-8",
       "STARTOFDATA\n30\n40\nZ\xe4hne 4\xff\n",
       {"find", "-r", "1"},
       "",
       "toothset: TOOTHSET.DAT:4: \"Z?hne 4?\" is not a positive whole tooth count\n" +
           gear_refused,
       1},
      {"gears of one size that say no count",
       "STARTOFDATA\n30\n20 x40\n",
       {"find", "-r", "1"},
       "",
       "toothset: TOOTHSET.DAT:3: \"20 x40\" is not gears of one size such as 2x40 (the count "
       "under 10, the teeth 10 or more)\n" +
           gear_refused,
       1},
      {"more than a thousand gears",
       "STARTOFDATA\n" + testing_support::many_gears(999, 30, "\n") + "\n2x40\n",
       {"find", "-r", "1"},
       "",
       "toothset: the gear list \"TOOTHSET.DAT\" holds more than 1000 gears\n",
       1},
  });
}

TEST(FrontEndGearList, AProfileFileThatCannotBeReadIsRefused) {
  // It was a usage error, exit 2, though the command line was right.
  expect_runs({{"a length without its unit",
                "STARTOFDATA\n30\n40\n",
                {"fit", "--profile", "LATHE.PROFILE", "30:40"},
                "",
                "toothset: LATHE.PROFILE:3: centres: not a length such as 82 mm or 3.25 in\n"
                "toothset: the profile \"LATHE.PROFILE\" is refused: 1 line cannot be read\n",
                1}},
              {{"LATHE.PROFILE", "My lathe\nmodule: 1\ncentres: 82\n"}});
}

// A --profile file is keys, remarks and blank lines: a word and a colon
// that is no key is a mistake, which would else leave a limit out unseen.
TEST(FrontEndGearList, AProfileFileHoldsKeysRemarksAndBlankLinesAlone) {
  const std::string lathe =
      "My lathe, measured: its figures\n\nmodule: 1\ncentres: 82 mm\n"
      "stud-reach: 44 to 110 mm\nshaft: 12 mm\n";
  // A gear list with nothing wrong in it, so a refusal can only come from the profile.
  const std::string gears = "leadscrew: 16 tpi\nSTARTOFDATA\n20\n40\n50\n60\n";
  // The closing line for the profile named P. The row for MISSPELT spells its own out because the
  // name is part of the text.
  const std::string refused = "toothset: the profile \"P\" is refused: 1 line cannot be read\n";
  // The four rows share one set of profile files. A key close to a real one gets a suggestion, a
  // word close to none gets the general rule, and a profile without a single key line is refused
  // too. In REMARKS the blank line is not counted, hence 2 remarks out of three lines.
  expect_runs(
      {
          {"a key misspelt",
           gears,
           {"fit", "--profile", "MISSPELT", "20:50-40:60"},
           "",
           "toothset: MISSPELT:7: \"banjo-angel: 10 to 20\" has no key \"banjo-angel\"; did you "
           "mean banjo-angle?\n"
           "toothset: the profile \"MISSPELT\" is refused: 1 line cannot be read\n",
           1},
          {"a word that is no key",
           gears,
           {"fit", "--profile", "P", "20:50-40:60"},
           "",
           "toothset: P:7: \"Source: the manual\" has no key \"source\" of a profile; a remark "
           "begins with no \"word:\"\n" +
               refused,
           1},
          {"remarks alone",
           gears,
           {"find", "-r", "1", "--profile", "REMARKS"},
           "",
           "toothset: the profile \"REMARKS\" gives no profile line: of its lines, 2 are "
           "remarks; a profile needs module: (or dp:), centres:, stud-reach: and shaft: lines\n",
           1},
          {"empty",
           gears,
           {"find", "-r", "1", "--profile", "EMPTY"},
           "",
           "toothset: the profile \"EMPTY\" gives no profile line: it is empty; a profile needs "
           "module: (or dp:), centres:, stud-reach: and shaft: lines\n",
           1},
      },
      {{"MISSPELT", lathe + "banjo-angel: 10 to 20\n"},
       {"P", lathe + "Source: the manual\n"},
       {"REMARKS", "My lathe\n\nUse it with: toothset find\n"},
       {"EMPTY", ""}});
}

// The prose of every profile shipped is remarks: each reads as a profile.
TEST(FrontEndGearList, EveryShippedProfileReads) {
  // Counts the profiles found, for the check after the loop.
  int profiles = 0;
  // Goes through subdirectories as well, so a profile put anywhere under the examples is tested
  // without being named here.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(TOOTHSET_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".profile") continue;
    SCOPED_TRACE(entry.path().string());
    ++profiles;
    temp_dir dir;
    // The same gear list for every profile, so that the profile is what differs between the runs.
    dir.write("TOOTHSET.DAT", example("mini-lathe.gears"));
    // A profile is the whole lathe: a gearbox lathe's describes no banjo to
    // fit trains on.
    std::ifstream in(entry.path());
    // Looks for the key at the start of a line, which is why the newline is part of the text: the
    // word inside a remark does not count. It also means that a module: on the very first line
    // would not be found.
    const bool banjo =
        std::string(std::istreambuf_iterator<char>(in), {}).find("\nmodule:") != std::string::npos;
    // The profile is named by its full path because the program runs in the temporary directory.
    std::vector<std::string> args = {"find", "--profile", entry.path().string(), "-t", "1mm"};
    // Goes in right after the command, giving "find --fit --profile ...". Without a banjo there is
    // nothing to fit on, so the option is left off for such a lathe.
    if (banjo) args.insert(args.begin() + 1, "--fit");
    const run_result r = run_toothset_with(dir, args);
    // A remark misread as a key would be reported here, so the empty text is the point of the
    // test.
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
  }
  // Without this the test would pass when the directory holds no profile at all, as the loop body
  // would not run once.
  EXPECT_GE(profiles, 2);
}

// In a gear list, free text may say anything but a key misspelt.
TEST(FrontEndGearList, AHeaderKeyMisspeltIsRefusedNamingTheKeyMeant) {
  // Five header lines carry a word and a colon, and two of them are refused. "Clearence" and
  // "leadscew" are close to real keys; "My lathe:" and "Notes:" are free text, and so is "db:",
  // though one letter away from dp:. The message quotes the line as written but gives the key in
  // lower case.
  expect_runs({
      {"misspelt keys",
       "My lathe: a 7x12\nClearence: 2 mm\nleadscew: 16 tpi\nNotes: the 127 is lost\n"
       "db: 24\nSTARTOFDATA\n20\n40\n",
       {"find", "-r", "1"},
       "",
       "toothset: TOOTHSET.DAT:2: \"Clearence: 2 mm\" has no key \"clearence\"; did you mean "
       "clearance?\n"
       "toothset: TOOTHSET.DAT:3: \"leadscew: 16 tpi\" has no key \"leadscew\"; did you mean "
       "leadscrew?\n"
       "toothset: the gear list \"TOOTHSET.DAT\" is refused: 2 lines cannot be read\n",
       1},
  });
}

// Faults in --teeth end with status 2 and a hint, unlike the same faults in a gear list file,
// which end with 1. Good rows check the counting: "40,60, 60" is 3 gears, and five single gears
// with 127/120 are 7, since the compound part counts as two. Its train 30:127-120:60 gives
// 3600/7620 = 0.4724409449.
TEST(FrontEndGearList, TeethOnTheCommandLine) {
  // The gear list on disk is not read: its lines would refuse the run.
  const std::string unread = "leadscrew: 3mm\nfixed: 0\nforty\n";
  // The list's leadscrew is not used either: the row that asks for a thread without -l is told
  // that there is none, and its message names only the option, not a header line. The row with too
  // many gears has 1000 and one more.
  expect_runs(
      {
          {"find",
           unread,
           {"find", "-r", "2/3", "-n", "1", "--teeth", "40,60, 60"},
           std::string(kRatioTwoThirds) + "gears:      3, trains of 1 to 2 pairs\n"
                                          "\n"
                                          "rank  train  drivers  driven         ratio  error\n"
                                          "   1  40:60  40       60      0.6666666667  exact\n",
           "",
           0},
          {"chart",
           unread,
           {"chart", "--teeth=2x20,30,40,50", "-l", "16tpi", "-s", "me", "--csv"},
           "series,thread,pitch,pairs,drivers,driven,train,ratio,achieved,error_percent,within\n"
           "me,\"ME 32\",32tpi,1,20,40,20:40,0.5,32,0,yes\n"
           "me,\"ME 40\",40tpi,1,20,50,20:50,0.4,40,0,yes\n",
           "",
           0},
          {"a thread needs a leadscrew from the command line",
           unread,
           {"find", "-t", "1.5mm", "--teeth", "30,40"},
           "",
           "toothset: --thread \"1.5mm\": no leadscrew; give --leadscrew PITCH\n"
           "Try 'toothset find --help'.\n",
           2},
          {"fit needs --profile",
           unread,
           {"fit", "--teeth", "20,40", "20:40"},
           "",
           "toothset: fit: no lathe profile; give --profile FILE\nTry 'toothset fit --help'.\n",
           2},
          {"a bad item",
           unread,
           {"find", "-r", "1", "--teeth", "20,57 (metric),30"},
           "",
           "toothset: --teeth \"57 (metric)\": not a tooth count from 1 to 32767 (two gears of 20: "
           "2x20; a compound part: 127/120)\nTry 'toothset find --help'.\n",
           2},
          {"a compound part, as a gear list names it",
           unread,
           {"find", "--profile", "14x40-gearbox", "-t", "1.5mm", "-n", "1", "--teeth",
            "30,60,65,57,69,127/120"},
           "target:     thread 1.5 mm\n"
           "leadscrew:  4 tpi\n"
           "gears:      7, trains of 1 to 2 pairs\n"
           "gearbox:    24 lever positions, standard gears 30:127:60\n"
           "\n"
           "rank  train          box      drivers  driven         ratio   pitch  error\n"
           "   1  30:127-120:60  Q-X A-C  30 120   60 127  0.4724409449  1.5 mm  exact\n",
           "",
           0},
          {"a compound part's gears are never used apart",
           unread,
           {"fit", "--profile", "14x40-gearbox", "--teeth", "30,60,127/120", "30:60-120:127"},
           "",
           "toothset: train \"30:60-120:127\": the 127/120 is one part: its two gears go on one "
           "stud, driven by the gear before and driving the one after (as in 30:127-120:60), or "
           "one of them stands as an idler\nTry 'toothset fit --help'.\n",
           2},
          {"an empty item",
           unread,
           {"find", "-r", "1", "--teeth", "20,,30"},
           "",
           "toothset: --teeth \"\": not a tooth count from 1 to 32767 (two gears of 20: 2x20; a "
           "compound part: 127/120)\n"
           "Try 'toothset find --help'.\n",
           2},
          {"too many",
           unread,
           {"chart", "-s", "me", "-l", "8tpi", "--teeth",
            testing_support::many_gears(1000, 20, ",") + ",30"},
           "",
           "toothset: --teeth: more than 1000 gears\nTry 'toothset chart --help'.\n",
           2},
          {"with a gear list",
           unread,
           {"find", "-r", "1", "--teeth", "20", "-g", "TOOTHSET.DAT"},
           "",
           "toothset: --teeth: give --teeth or --gears, not both\nTry 'toothset find --help'.\n",
           2},
      },
      {});
}

// The train is 45*50/(55*65), and --teeth gives just those four gears, while the file holds more.
// The fit and the picture depend on the train and the lathe, so the rest of the list must make no
// difference.
TEST(FrontEndGearList, TeethWithAProfileFitAndDraw) {
  // The same train from the example gear list and from --teeth with the
  // list's leadscrew: the same checks and the same picture.
  temp_dir dir;
  dir.write("mini-lathe.gears", example("mini-lathe.gears"));
  // Both runs name this same profile file, which leaves the source of the gears and the leadscrew
  // as the only difference.
  dir.write("mini-lathe.profile", example("profiles/mini-lathe.profile"));
  for (const char* command : {"fit", "draw"}) {
    SCOPED_TRACE(command);
    const run_result from_file = run_toothset_with(
        dir, {command, "-g", "mini-lathe.gears", "--profile", "mini-lathe.profile", "45:55-50:65"});
    // The leadscrew has to be given here because --teeth leaves the list, and so its header,
    // unread.
    const run_result from_teeth =
        run_toothset_with(dir, {command, "--teeth", "45,50,55,65", "-l", "16tpi", "--profile",
                                "mini-lathe.profile", "45:55-50:65"});
    // Checked before the two outputs are compared: two runs that failed alike would also print the
    // same.
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_teeth.errors, "");
    EXPECT_EQ(from_teeth.status, 0);
    EXPECT_EQ(from_teeth.console, from_file.console);
  }
}

}  // namespace
}  // namespace frontend
