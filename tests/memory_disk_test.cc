#include "platform/memory_disk.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/fake_disk.h"

namespace platform {
namespace {

// What is put in reads back; what is written is emptied first, grows with
// each write and is named once among the files written.
TEST(MemoryDisk, ReadsWhatIsPutInAndKeepsWhatIsWritten) {
  memory_disk disk;
  disk.files["TOOTHSET.DAT"] = "40\n127\n";
  EXPECT_EQ(read_whole_file(disk, "TOOTHSET.DAT"), "40\n127\n");
  EXPECT_FALSE(read_whole_file(disk, "none"));
  EXPECT_EQ(disk.open_for_reading("none"), nullptr);

  disk.files["out"] = "old text";
  std::unique_ptr<output_file> out = disk.open_for_writing("out");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(disk.files["out"], "");
  EXPECT_TRUE(out->write("ab", 2));
  EXPECT_TRUE(out->write_two("cd", 2, "ef", 2));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(disk.files["out"], "abcdef");
  EXPECT_TRUE(write_whole_file(disk, "out", "again"));
  EXPECT_EQ(disk.files["out"], "again");
  EXPECT_EQ(disk.written, (std::set<std::string>{"out"}));
  bool in_use = true;
  EXPECT_NE(disk.open_locked_for_writing("chart.html", in_use), nullptr);
  EXPECT_FALSE(in_use);
}

// A whole file replaced changes only once all of it is written and closed,
// on the fault switches' disk as on the real one.
TEST(MemoryDisk, AFileReplacedChangesOnlyWhenAllOfItIsWritten) {
  struct {
    const char* name;
    void (*fault)(testing_support::fake_disk&);
    const char* reason;
    const char* after;
  } cases[] = {
      {"written", [](testing_support::fake_disk&) {}, "", "new text"},
      {"full", [](testing_support::fake_disk& d) { d.write_capacity = 3; },
       "No space left on device", "old"},
      {"close fails", [](testing_support::fake_disk& d) { d.fail_close = true; },
       "Input/output error", "old"},
      {"unwritable", [](testing_support::fake_disk& d) { d.unwritable = "f"; }, "Permission denied",
       "old"},
  };
  for (const auto& c : cases) {
    testing_support::fake_disk disk;
    disk.files["f"] = "old";
    c.fault(disk);
    EXPECT_EQ(disk.replace_whole_file("f", "new text"), c.reason) << c.name;
    EXPECT_EQ(disk.files["f"], c.after) << c.name;
    EXPECT_EQ(disk.written.count("f"), *c.reason ? 0u : 1u) << c.name;
  }
}

// The fault switches: reads come in chunks and fail where told, writes
// stop at the capacity and each is counted once.
TEST(MemoryDisk, FaultSwitchesCutReadsAndWrites) {
  testing_support::fake_disk disk;
  disk.files["f"] = "0123456789";
  disk.read_chunk = 4;
  disk.fail_read_after = 6;
  std::unique_ptr<input_file> in = disk.open_for_reading("f");
  char buf[16];
  EXPECT_EQ(in->read(buf, sizeof buf), 4);
  EXPECT_EQ(in->read(buf, sizeof buf), 2);
  EXPECT_EQ(in->read(buf, sizeof buf), -1);

  disk.write_capacity = 5;
  std::unique_ptr<output_file> out = disk.open_for_writing("g");
  EXPECT_TRUE(out->write("abc", 3));
  EXPECT_FALSE(out->write_two("de", 2, "fg", 2));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(disk.files["g"], "abcde");
  EXPECT_EQ(disk.write_sizes, (std::vector<size_t>{3, 4}));
  EXPECT_EQ(disk.closes, 1);
}

}  // namespace
}  // namespace platform
