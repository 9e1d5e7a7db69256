/*
 * Tests capped reading on a fake disk and the real disk on files in a temporary directory of each
 * test's own. An opening that fails gives an empty pointer; the locked opening also sets in_use,
 * which tells a file held by another opening from one that cannot be opened at all. What was
 * written is read back through the directory helper, not through the disk under test.
 */
#include "platform/disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fake_disk.h"
#include "tests/program_runner.h"

namespace platform {
namespace {

using testing_support::temp_dir;

// A capped reading takes a file of the cap whole and none a byte longer,
// however the reads come.
TEST(CappedReading, TakesUpToTheCapAndNoByteMore) {
  testing_support::fake_disk disk;
  // Ten bytes are no multiple of 3, while the cap of 9 is, so the end of the file falls inside a
  // chunk and the smaller cap on the edge of one.
  disk.read_chunk = 3;
  disk.files["ten"] = "0123456789";
  const capped_reading whole = read_file_up_to(disk, "ten", 10);
  EXPECT_EQ(whole.bytes, "0123456789");
  EXPECT_FALSE(whole.too_large);
  const capped_reading over = read_file_up_to(disk, "ten", 9);
  EXPECT_FALSE(over.bytes);
  EXPECT_TRUE(over.too_large);
  // A missing file has no bytes either; too_large is what tells the two apart.
  const capped_reading missing = read_file_up_to(disk, "none", 9);
  EXPECT_FALSE(missing.bytes);
  EXPECT_FALSE(missing.too_large);
}

TEST(RealDisk, OpensFilesAndRefusesWhatIsNoFile) {
  temp_dir dir;
  real_disk_interface disk;
  dir.write("in", "abc");
  auto in = disk.open_for_reading(dir.file("in").c_str());
  ASSERT_TRUE(in);
  char buf[8];
  EXPECT_EQ(in->read(buf, sizeof buf), 3);
  EXPECT_EQ(in->read(buf, sizeof buf), 0);

  EXPECT_FALSE(disk.open_for_reading(dir.file("missing").c_str()));
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  // A read-only open of a directory succeeds on POSIX systems, so refusing it takes a check of its
  // own.
  EXPECT_FALSE(disk.open_for_reading(dir.file("sub").c_str()));
  EXPECT_FALSE(disk.open_for_writing(dir.file("sub").c_str()));
  EXPECT_FALSE(disk.open_for_writing(dir.file("no/such/dir").c_str()));
}

TEST(RealDisk, WritingEmptiesAndReportsFailure) {
  temp_dir dir;
  real_disk_interface disk;
  dir.write("out", "old contents");
  auto out = disk.open_for_writing(dir.file("out").c_str());
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->write("new", 3));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(dir.read("out"), "new");

  // /dev/full opens like a file but has no space left for any write, so the failure shows only in
  // writing.
  auto full = disk.open_for_writing("/dev/full");
  ASSERT_TRUE(full);
  EXPECT_FALSE(full->write("x", 1));
  EXPECT_FALSE(full->write_two("x", 1, "y", 1));
}

// Two pieces in one write land in order, an empty one included, however
// long the second is.
TEST(RealDisk, WritesTwoPiecesInOrder) {
  temp_dir dir;
  real_disk_interface disk;
  const std::string big(300000, 'b');
  auto out = disk.open_for_writing(dir.file("out").c_str());
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->write_two("head", 4, big.data(), big.size()));
  EXPECT_TRUE(out->write_two("", 0, "-", 1));
  EXPECT_TRUE(out->write_two("tail", 4, "", 0));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(dir.read("out"), "head" + big + "-tail");
}

TEST(RealDisk, ALockedFileIsEmptiedOnlyByItsHolder) {
  temp_dir dir;
  real_disk_interface disk;
  dir.write("out", "old contents");
  // Starts true so that the false expected below must come from the call.
  bool in_use = true;
  auto first = disk.open_locked_for_writing(dir.file("out").c_str(), in_use);
  ASSERT_TRUE(first);
  EXPECT_FALSE(in_use);
  EXPECT_TRUE(first->write("first", 5));
  EXPECT_EQ(dir.read("out"), "first");  // emptied before its first write

  // Both openings are in one process, so the lock has to belong to the opening and not to the
  // process: a classic POSIX record lock would let the second one through.
  auto second = disk.open_locked_for_writing(dir.file("out").c_str(), in_use);
  EXPECT_FALSE(second);
  EXPECT_TRUE(in_use);
  EXPECT_EQ(dir.read("out"), "first") << "the holder's file was touched";

  EXPECT_TRUE(first->close());
  second = disk.open_locked_for_writing(dir.file("out").c_str(), in_use);
  ASSERT_TRUE(second);
  EXPECT_FALSE(in_use);
  EXPECT_TRUE(second->close());
  EXPECT_EQ(dir.read("out"), "");  // emptied by the close when nothing is written
}

TEST(RealDisk, LockedOpeningFailsAsPlainOpeningDoes) {
  temp_dir dir;
  real_disk_interface disk;
  bool in_use = true;
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  EXPECT_FALSE(disk.open_locked_for_writing(dir.file("sub").c_str(), in_use));
  EXPECT_FALSE(in_use);
  EXPECT_FALSE(disk.open_locked_for_writing(dir.file("no/such/dir").c_str(), in_use));
  EXPECT_FALSE(in_use);
  // A device is written as it is, and never in use: two runs may both
  // write to /dev/null.
  auto full = disk.open_locked_for_writing("/dev/full", in_use);
  ASSERT_TRUE(full);
  EXPECT_FALSE(full->write("x", 1));
  // The first opening is still held here, so an exclusive lock on the device would refuse this
  // one.
  auto full2 = disk.open_locked_for_writing("/dev/full", in_use);
  EXPECT_TRUE(full2);
  EXPECT_FALSE(in_use);
}

}  // namespace
}  // namespace platform
