#include "platform/disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/program_runner.h"

namespace platform {
namespace {

using testing_support::temp_dir;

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

  auto full = disk.open_for_writing("/dev/full");
  ASSERT_TRUE(full);
  EXPECT_FALSE(full->write("x", 1));
}

}  // namespace
}  // namespace platform
