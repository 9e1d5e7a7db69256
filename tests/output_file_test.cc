// The --output file as a user meets it: the built program run in a fresh
// directory, the old file kept whole unless the new one is written whole,
// nothing else left in the directory, and the reason of a failure said.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/cli/front_end.h"
#include "platform/disk.h"
#include "tests/fake_disk.h"
#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

const char kGears[] =
    "Change gears of an 8x14 bench lathe.\n"
    "leadscrew: 8 tpi\n"
    "STARTOFDATA\n"
    "30\n35\n40\n45\n48\n50\n60\n66\n68\n70\n70\n72\n75\n80\n90\n100\n";

const char kOldChart[] = "the chart of last week\n";

// The names in `dir`, "." and ".." left out.
std::set<std::string> names_in(const temp_dir& dir) {
  std::set<std::string> names;
  DIR* d = opendir(dir.path().c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(d);
  return names;
}

// A directory with the gear list and an old chart.html.
void set_up(const temp_dir& dir) {
  dir.write("TOOTHSET.DAT", kGears);
  dir.write("chart.html", kOldChart);
}

TEST(OutputFile, ReplacesTheOldFileWholeKeepingItsPermissions) {
  temp_dir dir;
  set_up(dir);
  ASSERT_EQ(chmod(dir.file("chart.html").c_str(), 0640), 0);
  const run_result to_file =
      run_toothset_with(dir, {"chart", "-s", "me", "--html", "-o", "chart.html"});
  EXPECT_EQ(to_file.console, "");
  EXPECT_EQ(to_file.errors, "");
  EXPECT_EQ(to_file.status, 0);
  const run_result to_out = run_toothset_with(dir, {"chart", "-s", "me", "--html"});
  EXPECT_EQ(dir.read("chart.html"), to_out.console);
  struct stat st;
  ASSERT_EQ(stat(dir.file("chart.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"TOOTHSET.DAT", "chart.html"}));
}

TEST(OutputFile, AFileTooLargeForTheLimitLeavesTheOldOneWhole) {
  // A chart page is far more than 1000 bytes: under the limit the new file
  // fails, and the old chart stays as it was, with no piece of the new one
  // beside it.
  temp_dir dir;
  set_up(dir);
  testing_support::run_options limit;
  limit.args = {"chart", "-s", "me", "--html", "-o", "chart.html"};
  limit.file_size_limit = 1000;
  const run_result r =
      testing_support::run_program(dir, testing_support::toothset_binary(), "", limit);
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors, "toothset: cannot write \"chart.html\": File too large\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.read("chart.html"), kOldChart);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"TOOTHSET.DAT", "chart.html"}));
}

TEST(OutputFile, ADirectoryThatCannotBeWrittenLeavesTheOldFileAndSaysWhy) {
  // Root writes where permissions say it may not.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  temp_dir dir;
  set_up(dir);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const run_result r = run_toothset_with(dir, {"chart", "-s", "me", "--html", "-o", "chart.html"});
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors, "toothset: cannot write \"chart.html\": Permission denied\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.read("chart.html"), kOldChart);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"TOOTHSET.DAT", "chart.html"}));
}

TEST(OutputFile, ADashIsStandardOutput) {
  temp_dir dir;
  set_up(dir);
  const run_result plain = run_toothset_with(dir, {"chart", "-s", "me"});
  const run_result dash = run_toothset_with(dir, {"chart", "-s", "me", "-o", "-"});
  EXPECT_EQ(dash.console, plain.console);
  EXPECT_EQ(dash.errors, "");
  EXPECT_EQ(dash.status, 0);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"TOOTHSET.DAT", "chart.html"}));
}

TEST(OutputFile, ALinkIsFollowedAndADeviceWrittenInPlace) {
  temp_dir dir;
  dir.write("target.txt", "old");
  ASSERT_EQ(symlink("target.txt", dir.file("link.txt").c_str()), 0);
  platform::real_disk_interface disk;
  EXPECT_EQ(disk.replace_whole_file(dir.file("link.txt").c_str(), "new"), "");
  EXPECT_EQ(dir.read("target.txt"), "new");
  EXPECT_EQ(dir.read("link.txt"), "<not a file>");  // still the link
  EXPECT_EQ(disk.replace_whole_file("/dev/null", "anything"), "");
  EXPECT_EQ(disk.replace_whole_file("/dev/full", "anything"), "No space left on device");
  EXPECT_EQ(disk.replace_whole_file(dir.file("no/such/dir/x").c_str(), "x"),
            "No such file or directory");
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"link.txt", "target.txt"}));
}

// Through the disk the front end is given: each way a write fails leaves
// the old picture and names the file and the reason.
TEST(OutputFile, EachFailureOfTheDiskKeepsTheOldFileAndSaysWhy) {
  const struct {
    const char* fault;
    void (*set)(testing_support::fake_disk&);
    const char* error;
  } cases[] = {
      {"a full disk", [](testing_support::fake_disk& d) { d.write_capacity = 100; },
       "toothset: cannot write \"train.svg\": No space left on device\n"},
      {"no permission", [](testing_support::fake_disk& d) { d.unwritable = "train.svg"; },
       "toothset: cannot write \"train.svg\": Permission denied\n"},
      {"a failed close", [](testing_support::fake_disk& d) { d.fail_close = true; },
       "toothset: cannot write \"train.svg\": Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    testing_support::fake_disk disk;
    disk.files["TOOTHSET.DAT"] =
        "module: 1\ncentres: 82 mm\nstud-reach: 44 to 110 mm\nshaft: 12 mm\n"
        "STARTOFDATA\n20\n40\n50\n60\n";
    disk.files["train.svg"] = "the old picture";
    c.set(disk);
    std::string out, err;
    front_end_env env{disk,
                      [&out](std::string_view text, std::string&) {
                        out += text;
                        return true;
                      },
                      [&err](std::string_view text) { err += text; },
                      {},
                      nullptr,
                      {}};
    const std::vector<std::string> args = {"draw", "20:50-40:60", "-o", "train.svg"};
    EXPECT_EQ(run_front_end(args, env), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(disk.files["train.svg"], "the old picture");
  }
}

}  // namespace
}  // namespace frontend
