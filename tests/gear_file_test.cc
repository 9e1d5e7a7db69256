#include "frontend/core/stock/gear_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/commands/list_file.h"
#include "tests/fake_disk.h"
#include "tests/many_gears.h"

namespace frontend {
namespace {

using testing::ElementsAre;
using testing_support::fake_disk;
using testing_support::many_gears;

// The gear list as the front end loads it: read whole from the disk, then
// parsed.
enum class gear_file_status { ok, cannot_read, refused };

struct loaded {
  gear_file_status status;
  std::string message;    // why it was refused
  gear_file file;         // empty when refused
  profile_draft profile;  // its profile lines
  std::vector<std::string> warnings;
};

loaded read_gear_file(platform::disk_interface& disk, const std::string& name,
                      const gear_file_rules& rules = {}) {
  loaded r{gear_file_status::cannot_read, "", {}, {}, {}};
  const std::optional<std::string> bytes = platform::read_whole_file(disk, name);
  if (!bytes) return r;
  list_file_reading read = parse_list_file(*bytes, name, rules);
  r.status = read.file ? gear_file_status::ok : gear_file_status::refused;
  r.message = read.file.error().message;
  if (read.file) {
    r.file = std::move(read.file->list);
    r.profile = std::move(read.file->profile);
  }
  r.warnings = std::move(read.warnings);
  return r;
}

loaded load(const std::string& bytes, const gear_file_rules& rules = {}) {
  fake_disk disk;
  // With 7 bytes to a read, "STARTOFDATA" is already split after "STARTOF", so a reader that
  // handled each read on its own would miss the marker.
  disk.read_chunk = 7;  // lines cross the reads
  disk.files["G.DAT"] = bytes;
  return read_gear_file(disk, "G.DAT", rules);
}

// A text with its NUL bytes, from a literal.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
  // N counts the NUL that the compiler puts at the end of a literal, so N - 1 is the text itself.
  // A string made from the bare pointer would stop at the first NUL and lose the rest of the test
  // input.
  return std::string(literal, N - 1);
}

gear_file_rules lenient() {
  gear_file_rules r;
  r.lenient = true;
  return r;
}

// Five forms of gear line are mixed here: a bare count, leading blanks, a remark after a comma,
// one after a semicolon or TAB, and an empty first field, where ",50" still gives 50. The counts
// come in the order 40, 25, 30, 20, 50, 127 and must come out sorted. The 60 stands after
// ENDOFDATA and is not read.
TEST(GearFile, ReadsTheClassicFormat) {
  loaded r = load(
      "Change gears at hand\n"
      "ENDOFDATA before the start has no effect\n"
      "STARTOFDATA\n"
      "; teeth   remark\n"
      "40\r\n"
      "   25\n"
      "30, spare\n"
      "20 ; new\n"
      ",50\n"
      "127\t transposing\n"
      "\n"
      "ENDOFDATA\n"
      "60\n");
  EXPECT_EQ(r.status, gear_file_status::ok);
  EXPECT_THAT(r.file.teeth, ElementsAre(20, 25, 30, 40, 50, 127));
  EXPECT_THAT(r.warnings, ElementsAre());
  // Neither header occurs in the text, so both stay unset; no default such as a ratio of 1 is
  // filled in by the parser.
  EXPECT_FALSE(r.file.leadscrew);
  EXPECT_FALSE(r.file.fixed);
}

TEST(GearFile, ALongRemarkIsNoGear) {
  // The classic reader would take the rest after 80 characters as a gear.
  const std::string remark(200, 'x');
  // The two remarks make lines far longer than 80 characters. Just the 30 and the 40 may come out,
  // with no extra gear and no warning from the tail of a remark.
  loaded r = load("STARTOFDATA\n30 ; " + remark + "\n; " + remark + "\n40\n");
  EXPECT_THAT(r.file.teeth, ElementsAre(30, 40));
  EXPECT_THAT(r.warnings, ElementsAre());
}

// A list with lines that are no tooth count: named, every one, with its
// number; they refuse the list, or, lenient, are left out.
const char kSomeBad[] =
    "free text\n"
    "STARTOFDATA\n"
    "30\n"
    "45 teeth\n"
    "0\n"
    "-12\n"
    "127.9\n"
    "abc\n"
    "32768\n"
    ",\n"
    "40\n";

// The appended line starts with a word and is over 40 characters long, so it tests the shortening
// too. "45 teeth" is missing from the bad lines on purpose: its first field is a plain number and
// the rest is a remark.
TEST(GearFile, LinesThatCannotBeReadRefuseTheList) {
  const std::string file = kSomeBad + std::string("teeth ") + std::string(100, 'y') + "\n";
  const std::vector<std::string> bad = {"G.DAT:5: \"0\"",
                                        "G.DAT:6: \"-12\"",
                                        "G.DAT:7: \"127.9\"",
                                        "G.DAT:8: \"abc\"",
                                        "G.DAT:9: \"32768\"",
                                        "G.DAT:10: \",\"",
                                        "G.DAT:12: \"teeth " + std::string(34, 'y') + "...\""};
  const std::string why = " is not a positive whole tooth count";
  // Both modes report the same lines in the same order. The lenient wording only adds what was
  // done with the line, so both lists are built from one table.
  std::vector<std::string> refused, left_out;
  for (const std::string& b : bad) {
    refused.push_back(b + why);
    left_out.push_back(b + why + "; line left out");
  }

  const loaded strict = load(file);
  EXPECT_EQ(strict.status, gear_file_status::refused);
  EXPECT_EQ(strict.message,
            "the gear list \"G.DAT\" is refused: 7 lines cannot be read (--lenient leaves such "
            "gear lines out)");
  EXPECT_EQ(strict.warnings, refused);

  const loaded r = load(file, lenient());
  EXPECT_EQ(r.status, gear_file_status::ok);
  EXPECT_EQ(r.message, "");
  // 45 comes from "45 teeth" and takes its sorted place after 40, though it stands before it in
  // the file.
  EXPECT_THAT(r.file.teeth, ElementsAre(30, 40, 45));
  EXPECT_EQ(r.warnings, left_out);
}

// One gear line and what it gives: its gears, or none when it cannot be read.
struct line_case {
  const char* line;
  std::vector<int> teeth;  // empty: refused
};

// A product needs one side from 1 to 9, the count, and one side of 10 or more, the gear. So "9x10"
// is nine gears of 10, while "2x3" has two possible counts and "20x40" has none, and both are
// refused. An x with a word after it, as in "40 xmas present", starts a remark, but a bare "40 x"
// or a count with letters stuck to it, as in "40 x2b", refuses the line.
TEST(GearFile, WhatAGearLineGives) {
  const line_case cases[] = {
      {"57 (metric)", {57}},
      {"40 teeth, spare", {40}},
      {"040", {40}},
      {"32767", {32767}},
      {"40 x2", {40, 40}},
      {"40\tx3", {40}},  // the TAB ends the field: "x3" is a remark
      {"40 X3 ; spares", {40, 40, 40}},
      {"2x40", {40, 40}},
      {"3X40 from the old lathe", {40, 40, 40}},
      {"40 xmas present", {40}},
      {"forty", {}},
      {"40 x 2", {40, 40}},  // the count is the side under 10
      {"2 X 40 spares", {40, 40}},
      {"9x10", {10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {"20 x40", {}},  // neither side is a count
      {"20x40", {}},
      {"2x3", {}},      // both sides are
      {"3x40 x2", {}},  // two counts
      {"3x40 x 2", {}},
      {"40 x", {}},
      {"10x20", {}},  // a count of 10 or more is no count
      {"40 x99999999999999999999", {}},
      {"40 x0", {}},
      {"0x40", {}},
      {"2x0", {}},
      {"40x", {}},
      {"x40", {}},
      {"40 x2b", {}},
      {"45teeth", {}},
      {"57(metric)", {}},
      {"+40", {}},
      {"4 0", {4}},  // a remark of "0"
      {"32768", {}},
      {"99999999999999999999", {}},
  };
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.line);
    // The extra gear of 20 keeps the list usable when the tested line is left out; without it a
    // refused line would give a list with no gear, which is refused even in lenient mode. It also
    // shows that reading goes on after a bad line.
    const loaded r = load("STARTOFDATA\n" + std::string(c.line) + "\n20\n", lenient());
    std::vector<int> expected = c.teeth;
    expected.push_back(20);
    // The parser returns sorted teeth, and the 20 may belong before or after the gears of the
    // case: {4, 20} but {20, 57}.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(r.file.teeth, expected);
    // A bad line gives exactly one warning, however many things are wrong with it, and a good line
    // gives none, even when part of it was passed over as a remark.
    EXPECT_EQ(r.warnings.size(), c.teeth.empty() ? 1u : 0u);
  }
}

// The limit is on gears, not lines, and 1000 itself is still allowed. Each refused input has
// exactly 1001: one more line, one longer run, or 500 and 501 gears in two runs. The last of these
// has no start marker, so the limit holds for such lists as well.
TEST(GearFile, AtMostAThousandGears) {
  std::string thousand = "STARTOFDATA\n";
  for (int i = 1; i <= 1000; ++i) thousand += std::to_string(i) + "\n";
  EXPECT_EQ(load(thousand).file.teeth.size(), 1000u);
  EXPECT_EQ(load("STARTOFDATA\n" + many_gears(1000, 40, "\n") + "\n").file.teeth.size(), 1000u);
  const std::string too_many = "the gear list \"G.DAT\" holds more than 1000 gears";
  for (const std::string& file :
       {thousand + "5\n", "STARTOFDATA\n" + many_gears(1001, 40, "\n") + "\n",
        many_gears(500, 40, "\n") + "\n" + many_gears(501, 40, "\n") + "\n"}) {
    // Only the last 20 characters go into the trace, since the whole file would drown the failure
    // message. The min keeps the start position from wrapping round for a shorter file.
    SCOPED_TRACE(file.substr(file.size() - std::min<size_t>(file.size(), 20)));
    const loaded r = load(file);
    EXPECT_EQ(r.status, gear_file_status::refused);
    EXPECT_EQ(r.message, too_many);
  }
}

// Comments, blank lines, products and ENDOFDATA work as in a marked list, so the 60 is not read. A
// header line may stand among the gears here, because no marker separates the two.
TEST(GearFile, WithoutAStartMarkerEveryLineIsAGearLine) {
  const loaded plain =
      load("40\n50\n\n; spare ones\n2x20\nLeadscrew: 8 tpi ; Myford\nENDOFDATA\n60\n");
  EXPECT_EQ(plain.status, gear_file_status::ok);
  EXPECT_THAT(plain.file.teeth, ElementsAre(20, 20, 40, 50));
  EXPECT_FALSE(plain.file.marked);
  // ASSERT, not EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(plain.file.leadscrew);
  EXPECT_EQ(plain.file.leadscrew->amount.exact_value, (fraction{8, 1}));

  // Free text has no place in such a list.
  const loaded text = load("Gears of my lathe\n40\n50\n");
  EXPECT_EQ(text.status, gear_file_status::refused);
  EXPECT_THAT(text.warnings,
              ElementsAre("G.DAT:1: \"Gears of my lathe\" is not a positive whole tooth count"));
  // The hint in brackets differs from that of a marked list: here the likely cause is a title or
  // note, which would be allowed once a STARTOFDATA line follows it. The count also switches to "1
  // line".
  EXPECT_EQ(text.message,
            "the gear list \"G.DAT\" is refused: 1 line cannot be read (free text belongs before "
            "a line STARTOFDATA; --lenient leaves such lines out)");
  EXPECT_THAT(load("Gears of my lathe\n40\n50\n", lenient()).file.teeth, ElementsAre(40, 50));
}

// A header name is matched in any case and may have blanks before its colon, but it must be the
// whole word: "leadscrews are nice" and the unknown "Notes:" are free text and give no warning.
// After STARTOFDATA the same kind of line is a bad gear line, with its own wording, and lenient
// mode can leave it out.
TEST(GearFile, HeadersBeforeTheStartMarker) {
  const std::string file =
      "My lathe\n"
      "Leadscrew: 8 tpi ; the Myford's\n"
      "fixed : 20/40\n"
      "leadscrews are nice; this line is free text\n"
      "Notes: this line is free text too\n"
      "STARTOFDATA\n"
      "leadscrew: 3mm\n"  // a gear line here, and a bad one
      "40\n";
  const loaded refused = load(file);
  EXPECT_EQ(refused.status, gear_file_status::refused);
  EXPECT_THAT(
      refused.warnings,
      ElementsAre(
          "G.DAT:7: \"leadscrew: 3mm\" is a header line; header lines stand before STARTOFDATA"));
  // A refused list gives nothing; left out, the line leaves the headers read.
  loaded r = load(file, lenient());
  ASSERT_TRUE(r.file.leadscrew);
  EXPECT_EQ(r.file.leadscrew->unit, pitch_unit::tpi);
  EXPECT_EQ(r.file.leadscrew->amount.exact_value, (fraction{8, 1}));
  ASSERT_TRUE(r.file.fixed);
  // The file says 20/40, which compares equal to 1/2.
  EXPECT_EQ(r.file.fixed->exact_value, (fraction{1, 2}));
  EXPECT_THAT(r.file.teeth, ElementsAre(40));
  EXPECT_EQ(r.status, gear_file_status::ok);
  EXPECT_THAT(r.warnings, ElementsAre("G.DAT:7: \"leadscrew: 3mm\" is a header line; header "
                                      "lines stand before STARTOFDATA; line left out"));
  EXPECT_EQ(r.file.title, "My lathe");

  // The title is the first free text, past blank lines and header lines,
  // a colon and all; a gear list without free text has none.
  EXPECT_EQ(load("\n  \nleadscrew: 8 tpi\nmodule: 1\n  Lathe: a 7x12  \nmore\nSTARTOFDATA\n40\n")
                .file.title,
            "Lathe: a 7x12");
  EXPECT_EQ(load("leadscrew: 8 tpi\nSTARTOFDATA\nnot a title\n40\n").file.title, "");
}

// A header line that cannot be read refuses the list, lenient or not: the
// results would be for another machine.
struct header_case {
  const char* lines;
  const char* warning;
};

// Covers values that cannot be read, values of zero or below, an empty value, text after the
// value, and a header given twice. A repeat is refused even when both values agree, as with the
// two lines "fixed: 1/2". Names are compared without regard to case, so "Module" repeats "module".
TEST(GearFile, AHeaderThatCannotBeReadRefusesTheList) {
  const header_case cases[] = {
      {"fixed: 1:2\n", "G.DAT:1: \"fixed: 1:2\" is not a positive ratio such as 0.5 or 1/2"},
      {"fixed: 0\n", "G.DAT:1: \"fixed: 0\" is not a positive ratio such as 0.5 or 1/2"},
      {"fixed: 1/0\n", "G.DAT:1: \"fixed: 1/0\" is not a positive ratio such as 0.5 or 1/2"},
      {"fixed: -1\n", "G.DAT:1: \"fixed: -1\" is not a positive ratio such as 0.5 or 1/2"},
      {"FIXED:\n", "G.DAT:1: \"FIXED:\" is not a positive ratio such as 0.5 or 1/2"},
      {"leadscrew: 8\n", "G.DAT:1: \"leadscrew: 8\" is not a leadscrew pitch in mm or tpi"},
      {"leadscrew: module 2\n",
       "G.DAT:1: \"leadscrew: module 2\" is not a leadscrew pitch in mm or tpi"},
      {"leadscrew: 8tpi\nleadscrew: 3mm\n",
       "G.DAT:2: \"leadscrew: 3mm\" gives the leadscrew a second time"},
      {"fixed: 1/2\nfixed: 1/2\n", "G.DAT:2: \"fixed: 1/2\" gives the fixed gearing a second time"},
      {"module: 0\n", "G.DAT:1: module: not a module such as 1 or 1.5"},
      {"module: 1\nModule: 1\n", "G.DAT:2: module: given twice"},
      {"fixed: 1/2 belt\n",
       "G.DAT:1: \"fixed: 1/2 belt\" is not a positive ratio such as 0.5 or 1/2"},
  };
  for (const header_case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Both sets of rules must give the same result, and the message has no hint about --lenient,
    // since that would not help.
    for (const gear_file_rules& rules : {gear_file_rules{}, lenient()}) {
      const loaded r = load(std::string(c.lines) + "STARTOFDATA\n40\n", rules);
      EXPECT_EQ(r.status, gear_file_status::refused);
      EXPECT_THAT(r.warnings, ElementsAre(c.warning));
      EXPECT_EQ(r.message, "the gear list \"G.DAT\" is refused: 1 line cannot be read");
    }
  }
  // Every such line is named.
  const loaded both = load("fixed: 0\nleadscrew: 8\nSTARTOFDATA\n40\nforty\n");
  // The third warning is for the gear line "forty". With header lines among the bad ones the
  // message again leaves out the hint, because lenient reading would still be refused.
  EXPECT_EQ(both.warnings.size(), 3u);
  EXPECT_EQ(both.message, "the gear list \"G.DAT\" is refused: 3 lines cannot be read");
}

// A line that begins with a key (or one misspelt) and a value is a header
// line without its colon, refused: taken as a remark, its limit would be
// left out unseen. A key's word before other words is free text.
TEST(GearFile, AKeyWithoutItsColonBeforeAValueRefusesTheList) {
  const struct {
    const char* line;
    const char* meant;  // null: a remark
  } cases[] = {
      {"clearance 5 mm", "clearance: 5 mm"},
      {"clearance= 5 mm", "clearance: 5 mm"},
      {"obstacle = 0 0 10", "obstacle: 0 0 10"},
      {"stud reach 45 to 150 mm", "stud-reach: 45 to 150 mm"},
      {"Axle Gear 54", "axle-gear: 54"},
      {"banjo-angle -30 to 120", "banjo-angle: -30 to 120"},
      {"clearence .5 mm", "clearance: .5 mm"},  // misspelt as well
      {"leadscrew 8 tpi", "leadscrew: 8 tpi"},  // a list key too
      {"Studs and gears of my lathe", nullptr},
      {"Module one gears, 20 to 80", nullptr},
      {"Clearance = tight", nullptr},
      {"Gears 20 to 80", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (const gear_file_rules& rules : {gear_file_rules{}, lenient()}) {
      const loaded r = load("My lathe\n" + std::string(c.line) + "\nSTARTOFDATA\n40\n", rules);
      if (!c.meant) {
        EXPECT_EQ(r.status, gear_file_status::ok);
        EXPECT_THAT(r.warnings, ElementsAre());
        continue;
      }
      EXPECT_EQ(r.status, gear_file_status::refused);
      EXPECT_THAT(
          r.warnings,
          ElementsAre("G.DAT:2: \"" + std::string(c.line) +
                      "\" gives a value without a key's colon; did you mean \"" + c.meant + "\"?"));
    }
  }
}

// The gear list knows no lathe: without a reader of other keys a profile
// line is free text, and with one each such line is handed to it in turn.
TEST(GearFile, OtherKeysGoToTheReaderItIsGiven) {
  const std::string text = "module: 1\nleadscrew: 8 tpi\nClearance: 2 mm\nSTARTOFDATA\n40\n";
  const gear_file_reading alone = parse_gear_file(text, "G.DAT", {});
  ASSERT_TRUE(alone.file);
  EXPECT_EQ(alone.file->title, "module: 1");
  EXPECT_TRUE(alone.file->leadscrew);
  struct recorder final : header_reader {
    std::vector<std::string> lines;
    bool is_key(std::string_view key) const override {
      return key == "module" || key == "clearance";
    }
    std::optional<std::string_view> nearest(std::string_view) const override { return {}; }
    status read(std::string_view key, std::string_view value) override {
      lines.push_back(std::string(key) + "=" + std::string(value));
      return key == "clearance" ? status::input("clearance: refused") : status::done();
    }
    std::string_view needed() const override { return "a module"; }
  } reader;
  gear_file_rules rules;
  rules.others = &reader;
  const gear_file_reading read = parse_gear_file(text, "G.DAT", rules);
  EXPECT_THAT(reader.lines, ElementsAre("module=1", "clearance=2 mm"));
  EXPECT_FALSE(read.file);
  EXPECT_THAT(read.warnings, ElementsAre("G.DAT:3: clearance: refused"));
}

// The mark has to go before the first line is looked at; otherwise "fixed:" would not be known as
// a header and "40" would not be a number. Further on the same three bytes are ordinary text,
// which makes "50" unreadable.
TEST(GearFile, AByteOrderMarkIsPassedOver) {
  const loaded r = load(
      "\xEF\xBB\xBF"
      "fixed: 1/2\nSTARTOFDATA\n40\n");
  EXPECT_EQ(r.status, gear_file_status::ok);
  ASSERT_TRUE(r.file.fixed);
  EXPECT_EQ(r.file.fixed->exact_value, (fraction{1, 2}));
  EXPECT_THAT(load("\xEF\xBB\xBF"
                   "40\n50\n")
                  .file.teeth,
              ElementsAre(40, 50));
  // Only at the start of the file.
  EXPECT_EQ(load("40\n\xEF\xBB\xBF"
                 "50\n")
                .status,
            gear_file_status::refused);
}

TEST(GearFile, LineEndsAndCtrlZ) {
  const std::vector<int> expected = {20, 30, 40};
  EXPECT_EQ(load("STARTOFDATA\r\n40\r\n20\r\n30").file.teeth, expected);
  EXPECT_EQ(load("STARTOFDATA\r40\r20\r30\r").file.teeth, expected);
  EXPECT_EQ(load("40\r20\r30").file.teeth, expected);
  EXPECT_EQ(load("STARTOFDATA\n40\n20\n30\n\x1a"
                 "50\n")
                .file.teeth,
            expected);
  EXPECT_EQ(load("STARTOFDATA\n40\r\r\n20\n30\n").file.teeth, expected);
  // CR LF is one line end, CR alone another: the numbers count them so.
  EXPECT_THAT(load("STARTOFDATA\r\n40\r\r\nforty\n").warnings,
              ElementsAre("G.DAT:4: \"forty\" is not a positive whole tooth count"));
}

// The NUL is shown as a question mark. A line that holds nothing but a NUL, like the last one
// here, counts as blank and gives no warning. The literals are split after \0 because "\00" would
// be read as a single octal escape and swallow the digit.
TEST(GearFile, ALineWithANulIsRefused) {
  const loaded r =
      load(bytes("STARTOFDATA\n4\0"
                 "0\n20\n\0\n"));
  EXPECT_EQ(r.status, gear_file_status::refused);
  EXPECT_THAT(r.warnings, ElementsAre("G.DAT:2: \"4?0\" holds a NUL byte"));
  EXPECT_THAT(load(bytes("STARTOFDATA\n4\0"
                         "0\n20\n"),
                   lenient())
                  .file.teeth,
              ElementsAre(20));
  EXPECT_THAT(load(bytes("fixed: 1/2\0\nSTARTOFDATA\n20\n")).warnings,
              ElementsAre("G.DAT:1: \"fixed: 1/2?\" holds a NUL byte"));
  // As in the classic run, a NUL before the start marker hides it: a list
  // without one, whose first line is blank.
  const loaded hidden = load(bytes("\0STARTOFDATA\n20\n40\n"));
  EXPECT_FALSE(hidden.file.marked);
  EXPECT_THAT(hidden.file.teeth, ElementsAre(20, 40));
}

// Each byte that is no part of valid UTF-8 becomes one question mark, so a surrogate gives three.
// A control character that is valid UTF-8 becomes a single one, whether it takes one byte (ESC) or
// two (\xC2\x85).
TEST(GearFile, WarningsShowTextThatIsNoUtf8AsQuestionMarks) {
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"Zähne", "\"Zähne\""},
      {"\xff\xfe", "\"??\""},
      {"\xC0\xAF", "\"??\""},            // an overlong "/"
      {"\xED\xA0\x80", "\"???\""},       // a surrogate
      {"a\xE2\x82", "\"a??\""},          // cut short
      {"\xF4\x90\x80\x80", "\"????\""},  // beyond U+10FFFF
      {"a\xC2\x85"
       "b",
       "\"a?b\""},  // a C1 control
      {"a\x1b[0m", "\"a?[0m\""},
      {std::string(45 * 1, 'a') + "", "\"" + std::string(40, 'a') + "...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_THAT(load("STARTOFDATA\n" + c.line + "\n").warnings,
                ElementsAre("G.DAT:2: " + c.shown + " is not a positive whole tooth count"));
  }
  // Forty characters, not forty bytes.
  std::string umlauts, shown_umlauts;
  // Each of these letters takes two bytes in UTF-8, so 40 shown characters are 80 bytes. Cutting
  // at 40 bytes would show only 20 of them.
  for (int i = 0; i < 45; ++i) umlauts += "ä";
  for (int i = 0; i < 40; ++i) shown_umlauts += "ä";
  EXPECT_THAT(
      load("STARTOFDATA\n" + umlauts + "\n").warnings,
      ElementsAre("G.DAT:2: \"" + shown_umlauts + "...\" is not a positive whole tooth count"));
}

TEST(GearFile, AProfileFileIsReadForItsHeaderLines) {
  gear_file_rules headers;
  headers.headers_only = true;
  for (const char* file :
       {"My lathe\nmodule: 1.5\nSTARTOFDATA\nforty\n", "My lathe\nmodule: 1.5\n40\nforty\n"}) {
    SCOPED_TRACE(file);
    const loaded r = load(file, headers);
    EXPECT_EQ(r.status, gear_file_status::ok);
    EXPECT_THAT(r.warnings, ElementsAre());
    EXPECT_THAT(r.file.teeth, ElementsAre());
    EXPECT_EQ(r.profile.number("module"), 1.5);
  }
  const loaded bad = load("module: 1\ndp: 24\n", headers);
  EXPECT_EQ(bad.status, gear_file_status::refused);
  EXPECT_THAT(bad.warnings, ElementsAre("G.DAT:2: dp: the gears' size given twice (module or dp)"));
  EXPECT_EQ(bad.message, "the profile \"G.DAT\" is refused: 1 line cannot be read");
}

TEST(GearFile, NoUsableGearAndNoFile) {
  const std::string none = "no usable gear in the gear list \"G.DAT\"";
  EXPECT_EQ(load("").message, none);
  EXPECT_EQ(load("\xEF\xBB\xBF").message, none);
  EXPECT_EQ(load("40\n50\nSTARTOFDATA\n").message, none);  // the gears before the marker
  EXPECT_EQ(load("STARTOFDATA\nabc\n", lenient()).message, none);
  fake_disk disk;
  EXPECT_EQ(read_gear_file(disk, "MISSING").status, gear_file_status::cannot_read);
  disk.files["BROKEN"] = "STARTOFDATA\n40\n50\n";
  // 14 bytes are "STARTOFDATA\n" and "40". What was read up to there would make a usable list of
  // one gear, so the test shows that a failed read discards it.
  disk.fail_read_after = 14;
  EXPECT_EQ(read_gear_file(disk, "BROKEN").status, gear_file_status::cannot_read);
}

// An item of a --teeth list and what it gives.
struct item_case {
  const char* list;
  std::vector<int> teeth;  // empty: refused
  const char* bad_item;
  std::vector<compound_part> compounds = {};
};

TEST(GearFile, TeethList) {
  const item_case cases[] = {
      {"20,20,30,35", {20, 20, 30, 35}, nullptr},
      {"35, 20 ,30", {20, 30, 35}, nullptr},
      {"2x20,40 x2", {20, 20, 40, 40}, nullptr},
      {"20x2, 3 x 30", {20, 20, 30, 30, 30}, nullptr},  // the count is the side under 10
      {"20,20x40", {}, "20x40"},
      {"2x40 x2", {}, "2x40 x2"},
      {"127", {127}, nullptr},
      // A compound part as the gear list names it: both gears, one part.
      {"30,60,127/120", {30, 60, 120, 127}, nullptr, {{127, 120}}},
      {" 120/127 ,2x20", {20, 20, 120, 127}, nullptr, {{120, 127}}},
      {"127/0", {}, "127/0"},
      {"127 / 120", {}, "127 / 120"},
      {"20,,30", {}, ""},
      {"", {}, ""},
      {"20,", {}, ""},
      {"20,forty", {}, "forty"},
      {"20,57 (metric)", {}, "57 (metric)"},
      {"20;30", {}, "20;30"},
      {"0", {}, "0"},
      {"32768", {}, "32768"},
  };
  for (const item_case& c : cases) {
    SCOPED_TRACE(c.list);
    const outcome<gear_file> t = read_teeth_list(c.list, "--teeth");
    EXPECT_EQ(t ? t->teeth : std::vector<int>{}, c.teeth);
    EXPECT_EQ(t ? t->compounds : std::vector<compound_part>{}, c.compounds);
    // The first item that is no gear, named as given.
    EXPECT_EQ(t.error().message,
              c.bad_item ? "--teeth \"" + std::string(c.bad_item) +
                               "\": not a tooth count from 1 to 32767 (two gears of 20: 2x20; a "
                               "compound part: 127/120)"
                         : "");
  }
  EXPECT_EQ(read_teeth_list(many_gears(1000, 20, ","), "--teeth")->teeth.size(), 1000u);
  const std::string too_many = "--teeth: more than 1000 gears";
  EXPECT_EQ(read_teeth_list(many_gears(1000, 20, ",") + ",30", "--teeth").error().message,
            too_many);
  EXPECT_EQ(read_teeth_list("20,9x20," + many_gears(991, 20, ","), "--teeth").error().message,
            too_many);
}

}  // namespace
}  // namespace frontend
