#include "frontend/core/gear_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/fake_disk.h"

namespace frontend {
namespace {

using testing::ElementsAre;
using testing_support::fake_disk;

// The gear list as the front end loads it: read whole from the disk, then
// parsed.
enum class gear_file_status { ok, cannot_read, no_gears };

gear_file_status read_gear_file(platform::disk_interface& disk, const std::string& name,
                                gear_file& out) {
  out = gear_file{};
  const std::optional<std::string> bytes = platform::read_whole_file(disk, name);
  if (!bytes) return gear_file_status::cannot_read;
  return parse_gear_file(*bytes, name, out) ? gear_file_status::ok : gear_file_status::no_gears;
}

struct loaded {
  gear_file_status status;
  gear_file file;
};

loaded load(const std::string& bytes) {
  fake_disk disk;
  disk.read_chunk = 7;  // lines cross the reads
  disk.files["G.DAT"] = bytes;
  loaded r;
  r.status = read_gear_file(disk, "G.DAT", r.file);
  return r;
}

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
  EXPECT_THAT(r.file.warnings, ElementsAre());
  EXPECT_FALSE(r.file.leadscrew);
  EXPECT_FALSE(r.file.fixed);
}

TEST(GearFile, ALongRemarkIsNoGear) {
  // The classic reader would take the rest after 80 characters as a gear.
  const std::string remark(200, 'x');
  loaded r = load("STARTOFDATA\n30 ; " + remark + "\n; " + remark + "\n40\n");
  EXPECT_THAT(r.file.teeth, ElementsAre(30, 40));
  EXPECT_THAT(r.file.warnings, ElementsAre());
}

TEST(GearFile, BadLinesAreNamedWithTheirNumbersAndLeftOut) {
  loaded r = load(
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
      "40\n"
      "teeth " +
      std::string(100, 'y') + "\n");
  EXPECT_EQ(r.status, gear_file_status::ok);
  EXPECT_THAT(r.file.teeth, ElementsAre(30, 40));
  const std::string tail = " is not a positive whole tooth count; line left out";
  EXPECT_THAT(
      r.file.warnings,
      ElementsAre("G.DAT:4: \"45 teeth\"" + tail, "G.DAT:5: \"0\"" + tail,
                  "G.DAT:6: \"-12\"" + tail, "G.DAT:7: \"127.9\"" + tail, "G.DAT:8: \"abc\"" + tail,
                  "G.DAT:9: \"32768\"" + tail, "G.DAT:10: \",\"" + tail,
                  "G.DAT:12: \"teeth " + std::string(34, 'y') + "...\"" + tail));
}

TEST(GearFile, HeadersBeforeTheStartMarker) {
  loaded r = load(
      "My lathe\n"
      "Leadscrew: 8 tpi\n"
      "fixed: 20/40\n"
      "leadscrews are nice; this line is free text\n"
      "STARTOFDATA\n"
      "leadscrew: 3mm\n"  // a gear line here, and a bad one
      "40\n");
  ASSERT_TRUE(r.file.leadscrew);
  EXPECT_EQ(r.file.leadscrew->unit, pitch_unit::tpi);
  EXPECT_EQ(r.file.leadscrew->amount.exact_value, (fraction{8, 1}));
  ASSERT_TRUE(r.file.fixed);
  EXPECT_EQ(r.file.fixed->exact_value, (fraction{1, 2}));
  EXPECT_THAT(r.file.teeth, ElementsAre(40));
  EXPECT_THAT(r.file.warnings,
              ElementsAre("G.DAT:6: \"leadscrew: 3mm\" is not a positive whole tooth count; "
                          "line left out"));
  EXPECT_EQ(r.file.title, "My lathe");

  // The title is the first free text, past blank lines and header lines,
  // a colon and all; a gear list without free text has none.
  EXPECT_EQ(load("\n  \nleadscrew: 8 tpi\nmodule: 1\n  Lathe: a 7x12  \nmore\nSTARTOFDATA\n40\n")
                .file.title,
            "Lathe: a 7x12");
  EXPECT_EQ(load("leadscrew: 8 tpi\nSTARTOFDATA\nnot a title\n40\n").file.title, "");
}

TEST(GearFile, HeadersThatCannotBeReadAreNamed) {
  loaded r = load("leadscrew: 8\nleadscrew: module 2\nfixed: 0\nSTARTOFDATA\n40\n");
  EXPECT_FALSE(r.file.leadscrew);
  EXPECT_FALSE(r.file.fixed);
  EXPECT_THAT(r.file.warnings,
              ElementsAre("G.DAT:1: \"leadscrew: 8\" is not a leadscrew pitch in mm or tpi; "
                          "line left out",
                          "G.DAT:2: \"leadscrew: module 2\" is not a leadscrew pitch in mm or "
                          "tpi; line left out",
                          "G.DAT:3: \"fixed: 0\" is not a positive ratio; line left out"));
}

TEST(GearFile, LineEndsCtrlZAndNul) {
  const std::vector<int> expected = {20, 30, 40};
  EXPECT_EQ(load("STARTOFDATA\r\n40\r\n20\r\n30").file.teeth, expected);
  EXPECT_EQ(load("STARTOFDATA\n40\n20\n30\n\x1a"
                 "50\n")
                .file.teeth,
            expected);
  EXPECT_EQ(load(std::string("STARTOFDATA\n40\n20\n30\0 50\n", 24)).file.teeth, expected);
  // A CR that does not end a line is white space at the end of the field.
  EXPECT_EQ(load("STARTOFDATA\n40\r\r\n20\n30\n").file.teeth, expected);
}

TEST(GearFile, NoUsableGearAndNoFile) {
  EXPECT_EQ(load("").status, gear_file_status::no_gears);
  EXPECT_EQ(load("40\n50\n").status, gear_file_status::no_gears);  // no start marker
  EXPECT_EQ(load("STARTOFDATA\nabc\n").status, gear_file_status::no_gears);
  fake_disk disk;
  gear_file f;
  EXPECT_EQ(read_gear_file(disk, "MISSING", f), gear_file_status::cannot_read);
  disk.files["BROKEN"] = "STARTOFDATA\n40\n50\n";
  disk.fail_read_after = 14;
  EXPECT_EQ(read_gear_file(disk, "BROKEN", f), gear_file_status::cannot_read);
}

}  // namespace
}  // namespace frontend
