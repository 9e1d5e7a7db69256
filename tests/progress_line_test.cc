// The front end's progress line and Ctrl-C in a real terminal: the program
// runs in a new session whose controlling terminal is a fresh
// pseudo-terminal, with standard output and error on it.
#include "platform/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace {

using namespace std::chrono_literals;
using testing_support::temp_dir;
using clock_type = std::chrono::steady_clock;

constexpr auto kTimeout = 30s;

// Gears 20 to `last`, one per line.
std::string gears_up_to(int last) {
  std::string s = "STARTOFDATA\n";
  for (int t = 20; t <= last; ++t) s += std::to_string(t) + "\n";
  return s;
}

class pty_run {
 public:
  pty_run(const temp_dir& dir, const std::vector<std::string>& args) {
    struct winsize size = {24, 200, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
      throw std::runtime_error("openpty failed");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    tcgetattr(slave_, &before_);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(testing_support::toothset_binary()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      setsid();
      if (ioctl(slave_, TIOCSCTTY, 0) != 0) _exit(125);
      signal(SIGINT, SIG_DFL);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~pty_run() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(slave_);
    close(master_);
  }

  // Waits until the screen matches `pattern`; false on a timeout.
  bool wait_for(const std::regex& pattern) {
    const auto deadline = clock_type::now() + kTimeout;
    while (!std::regex_search(screen_, pattern)) {
      if (clock_type::now() > deadline) return false;
      pump(100);
    }
    return true;
  }

  void type(const char* keys) {
    ASSERT_EQ(write(master_, keys, strlen(keys)), (ssize_t)strlen(keys));
  }

  // Waits for the program's end, reading the screen meanwhile; the exit
  // status, or -1 on a timeout.
  int finish() {
    const auto deadline = clock_type::now() + kTimeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (clock_type::now() > deadline) return -1;
      pump(20);
    }
    pid_ = -1;
    tcgetattr(slave_, &after_);
    close(slave_);
    slave_ = -1;
    while (pump(200)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  const std::string& screen() const { return screen_; }
  // Field by field: the padding of the struct is nobody's.
  bool settings_unchanged() const {
    const struct termios &a = before_, &b = after_;
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_line == b.c_line &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
  }

 private:
  bool pump(int ms) {
    struct pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    screen_.append(buf, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  std::string screen_;
  struct termios before_ = {}, after_ = {};
};

const std::regex kProgress("\rtoothset: [0-9]+ % done");

TEST(ProgressLine, CtrlCEndsAtOnceWithTheLineErased) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears_up_to(219));
  // Trains of up to six pairs from 200 gears: far longer than any test waits.
  pty_run run(dir, {"find", "-r", "0.4724409", "-p", "6"});
  ASSERT_TRUE(run.wait_for(kProgress)) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.finish(), 130) << run.screen();
  // Nothing but progress lines, and the last one blanked out. The
  // terminal echoes the ^C as the key arrives, which may be just before
  // one more line is drawn.
  const std::string& s = run.screen();
  EXPECT_TRUE(std::regex_match(s, std::regex("((\rtoothset: [0-9]+ % done)|\\^C)+\r *\r"))) << s;
  const size_t last = s.rfind("\rtoothset: ");
  const size_t width = s.find_first_of("\r^", last + 1) - last - 1;
  // The blanks cover the terminal's ^C after the line too, so that none
  // is left beside the shell's next prompt.
  EXPECT_EQ(s.substr(s.size() - width - 4), "\r" + std::string(width + 2, ' ') + "\r") << s;
  EXPECT_TRUE(run.settings_unchanged());
}

// The line itself, in this process, with standard error put on a fresh
// pseudo-terminal for the test's time.
class ProgressLineHere : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    saved_ = dup(STDERR_FILENO);
    dup2(slave_, STDERR_FILENO);
  }
  void TearDown() override {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(slave_);
    close(master_);
  }
  // What reached the terminal so far.
  std::string screen() {
    std::string s;
    char buf[4096];
    struct pollfd p = {master_, POLLIN, 0};
    while (poll(&p, 1, 50) == 1) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
  int master_ = -1, slave_ = -1, saved_ = -1;
};

TEST_F(ProgressLineHere, ShownAfterTheQuietTimeAndBlankedOut) {
  {
    platform::progress_line line(0ms);
    line.show(0.424);
    line.show(0.425);  // the same percentage: not written again
    EXPECT_EQ(screen(), "\rtoothset: 42 % done");
    line.erase();
    EXPECT_EQ(screen(), "\r" + std::string(19, ' ') + "\r");
    line.erase();  // nothing left to take away
    line.show(1.5);
  }
  // The destructor takes the line away.
  EXPECT_EQ(screen(), "\rtoothset: 100 % done\r" + std::string(20, ' ') + "\r");
}

TEST_F(ProgressLineHere, NothingWithinTheQuietTime) {
  platform::progress_line line(std::chrono::hours(1));
  line.show(0.5);
  line.erase();
  EXPECT_EQ(screen(), "");
}

TEST(ProgressLine, NoTerminalNoLine) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const int saved = dup(STDERR_FILENO);
  dup2(p[1], STDERR_FILENO);
  {
    platform::progress_line line(0ms);
    line.show(0.5);
  }
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(p[1]);
  char c;
  EXPECT_EQ(read(p[0], &c, 1), 0);
  close(p[0]);
}

TEST(ProgressLine, NoneLeftBeforeTheOutput) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears_up_to(219));
  pty_run run(dir, {"find", "-r", "0.4724409", "-p", "3", "-n", "1", "--csv"});
  ASSERT_EQ(run.finish(), 0) << run.screen();
  const std::string& s = run.screen();
  const size_t csv = s.find("rank,pairs,");
  ASSERT_NE(csv, std::string::npos) << s;
  // A run shorter than half a second shows no line; a longer one shows it
  // and blanks it out before the output.
  const std::string before = s.substr(0, csv);
  EXPECT_TRUE(before.empty() ||
              std::regex_match(before, std::regex("(\rtoothset: [0-9]+ % done)+\r *\r")))
      << s;
  EXPECT_TRUE(run.settings_unchanged());
}

TEST(ProgressLine, NothingOnAShortRun) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears_up_to(40));
  pty_run run(dir, {"find", "-r", "0.5", "-n", "1", "--csv"});
  ASSERT_EQ(run.finish(), 0);
  EXPECT_EQ(run.screen(),
            "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\r\n"
            "1,1,20,40,20:40,0.5,,0\r\n");
}

}  // namespace
