// The --output file as a user meets it: the built program run in a fresh
// directory, the old file kept whole unless the new one is written whole,
// nothing else left in the directory, and the reason of a failure said.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Runs the chart of `set_up` writing `output`, as nobody when the test
// runs as root, so that permissions bind it.
run_result chart_without_privileges(const temp_dir& dir, const std::string& output) {
  testing_support::run_options o;
  o.args = {"chart", "-s", "me", "--html", "-o", output};
  o.unprivileged = true;
  return testing_support::run_program(dir, testing_support::toothset_binary(), "", o);
}

TEST(OutputFile, ADirectoryThatCannotBeWrittenIsNamedAndTheOldFileKept) {
  // The file may be written but no new one made beside it: the directory
  // is at fault, and the message used to blame the file.
  struct dir_case {
    const char* output;
    const char* error;
  } const cases[] = {
      {"chart.html",
       "toothset: cannot write \"chart.html\": the directory \".\" cannot be written: "
       "Permission denied\n"},
      {"ro/c.txt",
       "toothset: cannot write \"ro/c.txt\": the directory \"ro\" cannot be written: "
       "Permission denied\n"},
  };
  for (const dir_case& c : cases) {
    SCOPED_TRACE(c.output);
    temp_dir dir;
    set_up(dir);
    ASSERT_EQ(mkdir(dir.file("ro").c_str(), 0755), 0);
    dir.write("ro/c.txt", kOldChart);
    for (const char* name : {"chart.html", "ro/c.txt", "TOOTHSET.DAT"})
      ASSERT_EQ(chmod(dir.file(name).c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const run_result r = chart_without_privileges(dir, c.output);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.file("ro").c_str(), 0755), 0);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.errors, c.error);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read(c.output), kOldChart);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"TOOTHSET.DAT", "chart.html", "ro"}));
  }
}

TEST(OutputFile, AFileThatMayNotBeWrittenIsRefusedAsTheShellRefusesIt) {
  // A 0444 chart in a directory open to all was replaced without a word.
  temp_dir dir;
  set_up(dir);
  ASSERT_EQ(chmod(dir.file("TOOTHSET.DAT").c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir.file("chart.html").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const run_result r = chart_without_privileges(dir, "chart.html");
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors, "toothset: cannot write \"chart.html\": Permission denied\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.read("chart.html"), kOldChart);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"TOOTHSET.DAT", "chart.html"}));
}

TEST(OutputFile, RootKeepsTheOldFilesOwnerAndGroup) {
  // nobody:nogroup's chart became root:root's.
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  temp_dir dir;
  set_up(dir);
  ASSERT_EQ(chown(dir.file("chart.html").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(dir.file("chart.html").c_str(), 0604), 0);
  const run_result r = run_toothset_with(dir, {"chart", "-s", "me", "--html", "-o", "chart.html"});
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 0);
  struct stat st;
  ASSERT_EQ(stat(dir.file("chart.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_NE(dir.read("chart.html"), kOldChart);
}

TEST(OutputFile, AnOutputThatIsAnInputIsRefused) {
  // chart -g G.DAT -o G.DAT overwrote the gear list as it was read; by
  // another name of the same file (a link, a hard link) too.
  struct input_case {
    std::vector<std::string> args;
    const char* error;
  } const cases[] = {
      {{"chart", "-s", "me", "-g", "G.DAT", "-o", "G.DAT"},
       "toothset: --output \"G.DAT\" is the gear list being read: writing it would lose it\n"
       "Try 'toothset chart --help'.\n"},
      {{"chart", "-s", "me", "-g", "G.DAT", "-o", "./G.DAT"},
       "toothset: --output \"./G.DAT\" is the gear list being read: writing it would lose it\n"
       "Try 'toothset chart --help'.\n"},
      {{"chart", "-s", "me", "-g", "G.DAT", "-o", "soft.DAT"},
       "toothset: --output \"soft.DAT\" is the gear list being read: writing it would lose "
       "it\nTry 'toothset chart --help'.\n"},
      {{"chart", "-s", "me", "-g", "hard.DAT", "-o", "G.DAT"},
       "toothset: --output \"G.DAT\" is the gear list being read: writing it would lose it\n"
       "Try 'toothset chart --help'.\n"},
      {{"chart", "-s", "me", "-g", "G.DAT", "--profile", "P.DAT", "-o", "P.DAT"},
       "toothset: --output \"P.DAT\" is the profile being read: writing it would lose it\n"
       "Try 'toothset chart --help'.\n"},
  };
  const std::string profile = "leadscrew: 8 tpi\n";
  for (const input_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    temp_dir dir;
    dir.write("G.DAT", kGears);
    dir.write("P.DAT", profile);
    ASSERT_EQ(symlink("G.DAT", dir.file("soft.DAT").c_str()), 0);
    ASSERT_EQ(link(dir.file("G.DAT").c_str(), dir.file("hard.DAT").c_str()), 0);
    const run_result r = run_toothset_with(dir, c.args);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.errors, c.error);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(dir.read("G.DAT"), kGears);
    EXPECT_EQ(dir.read("P.DAT"), profile);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"G.DAT", "P.DAT", "hard.DAT", "soft.DAT"}));
  }
  // The gears of --teeth read no gear list: TOOTHSET.DAT may be written.
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kGears);
  const run_result r = run_toothset_with(
      dir, {"chart", "-s", "me", "-l", "8tpi", "--teeth", "20,30,40,50", "-o", "TOOTHSET.DAT"});
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(dir.read("TOOTHSET.DAT"), kGears);
}

// The program started in `dir` with `args`, its output and errors thrown
// away, not waited for; SIGINT and SIGTERM at their default handling.
pid_t start_toothset(const temp_dir& dir, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(testing_support::toothset_binary()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The names in `dir` beginning with "." once one is there (the new file of
// an output); empty when none came within a minute or the program ended.
std::set<std::string> new_files_in(const temp_dir& dir, pid_t pid) {
  for (int i = 0; i < 6000; ++i) {
    std::set<std::string> hidden;
    for (const std::string& name : names_in(dir))
      if (name[0] == '.') hidden.insert(name);
    if (!hidden.empty() || waitpid(pid, nullptr, WNOHANG) != 0) return hidden;
    usleep(10000);
  }
  return {};
}

TEST(OutputFile, ASignalDuringTheWorkLeavesNothingBehind) {
  // SIGTERM or Ctrl-C while the chart was being written left a full-size
  // ".chart.html.PID.0.new" now and then. The new file is made before the
  // search; the signal comes once it is seen, while the search goes on
  // (a chart of 200 gears to no accuracy at all takes minutes).
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGINT, 130}, {SIGHUP, 128 + SIGHUP}};
  std::string gears = "leadscrew: 8 tpi\nSTARTOFDATA\n";
  for (int t = 20; t < 220; ++t) gears += std::to_string(t) + "\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    temp_dir dir;
    dir.write("TOOTHSET.DAT", gears);
    dir.write("chart.html", kOldChart);
    const pid_t pid = start_toothset(dir, {"chart", "--threads", "0.70710678mm", "-p", "5", "-a",
                                           "0", "--html", "-o", "chart.html"});
    ASSERT_GT(pid, 0);
    const std::set<std::string> made = new_files_in(dir, pid);
    ASSERT_EQ(made, (std::set<std::string>{".chart.html." + std::to_string(pid) + ".0.new"}));
    ASSERT_EQ(kill(pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status), c.status);
    EXPECT_EQ(dir.read("chart.html"), kOldChart);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"TOOTHSET.DAT", "chart.html"}));
  }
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
  // A link to nothing was replaced by a file: the shell's `>` makes the
  // file it points to, and so does the program.
  ASSERT_EQ(symlink("made.txt", dir.file("dangling.txt").c_str()), 0);
  // A link's text is read from the link's directory; a link to a link is
  // followed on.
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("../link.txt", dir.file("sub/up.txt").c_str()), 0);
  ASSERT_EQ(symlink("loop.txt", dir.file("loop.txt").c_str()), 0);
  platform::real_disk_interface disk;
  EXPECT_EQ(disk.replace_whole_file(dir.file("link.txt").c_str(), "new"), "");
  EXPECT_EQ(dir.read("target.txt"), "new");
  EXPECT_EQ(dir.read("link.txt"), "<not a file>");  // still the link
  EXPECT_EQ(disk.replace_whole_file(dir.file("dangling.txt").c_str(), "made"), "");
  EXPECT_EQ(dir.read("made.txt"), "made");
  EXPECT_EQ(dir.read("dangling.txt"), "<not a file>");
  EXPECT_EQ(disk.replace_whole_file(dir.file("sub/up.txt").c_str(), "newer"), "");
  EXPECT_EQ(dir.read("target.txt"), "newer");
  EXPECT_EQ(disk.replace_whole_file(dir.file("loop.txt").c_str(), "x"),
            "Too many levels of symbolic links");
  EXPECT_EQ(disk.begin_replacing(dir.file("sub").c_str()).reason, "Is a directory");
  EXPECT_EQ(disk.begin_replacing(dir.file("loop.txt").c_str()).reason,
            "Too many levels of symbolic links");
  EXPECT_EQ(disk.replace_whole_file("/dev/null", "anything"), "");
  EXPECT_EQ(disk.replace_whole_file("/dev/full", "anything"), "No space left on device");
  EXPECT_EQ(disk.replace_whole_file(dir.file("no/such/dir/x").c_str(), "x"),
            "No such file or directory");
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"dangling.txt", "link.txt", "loop.txt",
                                                  "made.txt", "sub", "target.txt"}));
}

TEST(OutputFile, AReplacementNotCommittedLeavesNothing) {
  // The new file is made before the work; a run that fails meanwhile
  // takes it away, and the old file is as it was.
  temp_dir dir;
  dir.write("chart.html", kOldChart);
  platform::real_disk_interface disk;
  {
    platform::replacement_start start = disk.begin_replacing(dir.file("chart.html").c_str());
    ASSERT_TRUE(start.file) << start.reason;
    EXPECT_EQ(names_in(dir).size(), 2u);
  }
  EXPECT_EQ(dir.read("chart.html"), kOldChart);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"chart.html"}));
  EXPECT_TRUE(disk.same_file(dir.file("chart.html").c_str(), dir.file("./chart.html").c_str()));
  EXPECT_FALSE(disk.same_file(dir.file("chart.html").c_str(), dir.file("other").c_str()));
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

TEST(OutputFile, ADiskOfItsOwnRefusesAnInputByItsName) {
  // The page's files are in memory: a name is one file. A shipped profile
  // read by its name is no file, and that name may be written.
  testing_support::fake_disk disk;
  disk.files["TOOTHSET.DAT"] = "STARTOFDATA\n20\n40\n50\n60\n";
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
  EXPECT_EQ(run_front_end(std::vector<std::string>{"draw", "20:50-40:60", "--profile", "mini-lathe",
                                                   "-o", "TOOTHSET.DAT"},
                          env),
            2);
  EXPECT_EQ(err,
            "toothset: --output \"TOOTHSET.DAT\" is the gear list being read: writing it would "
            "lose it\nTry 'toothset draw --help'.\n");
  EXPECT_EQ(disk.files["TOOTHSET.DAT"], "STARTOFDATA\n20\n40\n50\n60\n");
  err.clear();
  EXPECT_EQ(run_front_end(std::vector<std::string>{"draw", "20:50-40:60", "--profile", "mini-lathe",
                                                   "-o", "mini-lathe"},
                          env),
            0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(disk.files["mini-lathe"].substr(0, 5), "<?xml");
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace frontend
