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
#include <cmath>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <thread>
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
  pty_run(const temp_dir& dir, const std::vector<std::string>& args, unsigned short columns = 200) {
    struct winsize size = {24, columns, 0, 0};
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

  void send(int sig) { kill(pid_, sig); }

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
// Any line the program draws, with the blanks that cover a longer one.
const std::string kAnyLine =
    "\rtoothset: (preparing|[0-9]+ % done(, about [0-9]+ (s|min|h) left)?) *";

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
  EXPECT_TRUE(std::regex_match(s, std::regex("((" + kAnyLine + ")|\\^C)+\r *\r"))) << s;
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
  void set_columns(unsigned short columns) {
    struct winsize size = {24, columns, 0, 0};
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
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
    platform::progress_line line(0ms, false);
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

TEST(ProgressText, FitsTheColumnsAndTellsTheTimeLeft) {
  struct text_case {
    std::optional<double> share, left;
    int columns;
    const char* text;
  } const cases[] = {
      {0.12, 40.0, 80, "toothset: 12 % done, about 40 s left"},
      {0.12, 0.2, 80, "toothset: 12 % done, about 1 s left"},
      {0.5, 99.0, 80, "toothset: 50 % done, about 99 s left"},
      {0.5, 100.0, 80, "toothset: 50 % done, about 2 min left"},
      {0.01, 5999.0, 80, "toothset: 1 % done, about 100 min left"},
      {0.01, 6001.0, 80, "toothset: 1 % done, about 2 h left"},
      {0.01, 86400.0, 80, "toothset: 1 % done, about 24 h left"},
      // Beyond a day no figure: from a share of 1e-20 done, 2.6e24 s was
      // cast to a long and shown as "-9223372036854775808 h".
      {0.01, 86401.0, 80, "toothset: 1 % done, more than a day left"},
      {0.0, 2.57048e24, 80, "toothset: 0 % done, more than a day left"},
      {0.0, 1e308, 80, "toothset: 0 % done, more than a day left"},
      {0.0, HUGE_VAL, 80, "toothset: 0 % done"},
      {0.0, -1.0, 80, "toothset: 0 % done"},
      {0.12, std::nullopt, 80, "toothset: 12 % done"},
      // The last column stays free: 36 characters need 37 columns.
      {0.12, 40.0, 37, "toothset: 12 % done, about 40 s left"},
      {0.12, 40.0, 36, "toothset: 12 % done"},
      {0.01, 40.0, 12, "1 % done"},
      {1.0, 40.0, 6, "100 %"},
      {0.01, 40.0, 4, "1 %"},
      {0.01, 40.0, 3, ""},
      {std::nullopt, std::nullopt, 80, "toothset: preparing"},
      {std::nullopt, std::nullopt, 12, "preparing"},
      {std::nullopt, std::nullopt, 9, ""},
  };
  for (const text_case& c : cases)
    EXPECT_EQ(platform::progress_text(c.share, c.left, c.columns), c.text)
        << c.columns << " columns";
}

TEST_F(ProgressLineHere, FitsANarrowTerminalAndIsBlankedWhole) {
  // At 12 columns "toothset: 1 % done" wrapped onto a second line, and the
  // blanks took away only that one.
  set_columns(12);
  {
    platform::progress_line line(0ms, false);
    line.show(0.01);
    EXPECT_EQ(screen(), "\r1 % done");
    line.erase();
    EXPECT_EQ(screen(), "\r        \r");
    // Narrower still after a line was drawn: the blanks that cover the
    // longer line stay within the width too.
    set_columns(40);
    line.show(0.5);
    EXPECT_EQ(screen(), "\rtoothset: 50 % done");
    set_columns(6);
    line.erase();
    line.show(1.0);
    EXPECT_EQ(screen(), "\r" + std::string(19, ' ') + "\r\r100 %");
  }
  EXPECT_EQ(screen(), "\r     \r");
}

TEST_F(ProgressLineHere, ShownBeforeAnyShareIsTold) {
  // A long step before the work tells its share (reading a gear list of
  // millions of lines) shows the line all the same.
  platform::progress_line line(0ms);
  std::string s;
  for (int i = 0; i < 100 && s.find("preparing") == std::string::npos; ++i) s += screen();
  EXPECT_EQ(s, "\rtoothset: preparing");
  // Taken away for a message, it comes back while the work goes on;
  // finished, for good.
  line.erase();
  s = screen();
  for (int i = 0; i < 100 && s.find("preparing") == std::string::npos; ++i) s += screen();
  EXPECT_EQ(s, "\r" + std::string(19, ' ') + "\r\rtoothset: preparing");
  line.finish();
  line.finish();
  EXPECT_EQ(screen(), "\r" + std::string(19, ' ') + "\r");
}

TEST_F(ProgressLineHere, SaysOnceWhatWouldShortenWorkOfMoreThanADay) {
  platform::progress_line line(0ms, false);
  line.note_when_longer_than_a_day("toothset: fewer pairs\n");
  line.show(0.0);
  EXPECT_EQ(screen(), "\rtoothset: 0 % done");
  // Two seconds on, a share of 1e-15 done: years left at this rate. The
  // note goes on a line of its own, the line blanked first and drawn
  // again below it.
  std::this_thread::sleep_for(2100ms);
  line.show(1e-15);
  EXPECT_EQ(screen(), "\r" + std::string(18, ' ') +
                          "\r"
                          "toothset: fewer pairs\r\n"
                          "\rtoothset: 0 % done, more than a day left");
  // Said once.
  std::this_thread::sleep_for(1100ms);
  line.show(1.1e-15);
  EXPECT_EQ(screen(), "");
}

TEST_F(ProgressLineHere, NothingWithinTheQuietTime) {
  platform::progress_line line(std::chrono::hours(1));
  line.show(0.5);
  line.erase();
  EXPECT_EQ(screen(), "");
}

TEST(ProgressLine, ARequestToEndTakesTheLineAway) {
  // kill (SIGTERM) used to leave "toothset: 0 % done" on the terminal.
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears_up_to(219));
  pty_run run(dir, {"find", "-r", "0.4724409", "-p", "6"});
  ASSERT_TRUE(run.wait_for(kProgress)) << run.screen();
  run.send(SIGTERM);
  EXPECT_EQ(run.finish(), 128 + SIGTERM) << run.screen();
  const std::string& s = run.screen();
  EXPECT_TRUE(std::regex_match(s, std::regex("(" + kAnyLine + ")+\r *\r"))) << s;
  const size_t last = s.rfind("\rtoothset: ");
  const size_t width = s.find('\r', last + 1) - last - 1;
  EXPECT_EQ(s.substr(s.size() - width - 2), "\r" + std::string(width, ' ') + "\r") << s;
  EXPECT_TRUE(run.settings_unchanged());
}

TEST(ProgressLine, WorkOfMoreThanADaySaysSoAndWhatWouldShortenIt) {
  // Trains of up to ten pairs from 1000 gears showed "0 % done, about
  // -9223372036854775808 h left" (undefined under the sanitizers), and
  // nothing said what would help.
  temp_dir dir;
  std::string teeth = "20";
  for (int t = 21; t < 1020; ++t) teeth += "," + std::to_string(t);
  pty_run run(dir, {"find", "-r", "3.14159265358979323846264338327", "-p", "10", "-n", "5",
                    "--teeth", teeth});
  ASSERT_TRUE(run.wait_for(std::regex("more than a day left"))) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.finish(), 130) << run.screen();
  const std::string& s = run.screen();
  const std::string note =
      "\rtoothset: at this rate the work takes more than a day; fewer pairs (-p) or fewer gears "
      "would shorten it\r\n";
  const size_t at = s.find(note);
  ASSERT_NE(at, std::string::npos) << s;
  EXPECT_EQ(s.find(note, at + 1), std::string::npos) << s;
  // Before it and after it, nothing but progress lines.
  const std::string line =
      "\rtoothset: (preparing|[0-9]+ % done(, (about [0-9]+ (s|min|h)|more "
      "than a day) left)?) *";
  EXPECT_TRUE(std::regex_match(s.substr(0, at), std::regex("(" + line + ")*\r *"))) << s;
  EXPECT_TRUE(
      std::regex_match(s.substr(at + note.size()), std::regex("((" + line + ")|\\^C)+\r *\r")))
      << s;
}

TEST(ProgressLine, CtrlCOnANarrowTerminal) {
  // Every line drawn fits 12 columns, and the blanks with the ^C too.
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gears_up_to(219));
  pty_run run(dir, {"find", "-r", "0.4724409", "-p", "6"}, 12);
  ASSERT_TRUE(run.wait_for(std::regex("\r[0-9]+ % done"))) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.finish(), 130) << run.screen();
  const std::string& s = run.screen();
  EXPECT_TRUE(std::regex_match(s, std::regex("((\r[0-9]+ % done *)|\\^C)+\r {10,11}\r"))) << s;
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
  EXPECT_TRUE(before.empty() || std::regex_match(before, std::regex("(" + kAnyLine + ")+\r *\r")))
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
