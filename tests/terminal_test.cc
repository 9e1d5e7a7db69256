// toothset in a real terminal: each test starts the built program in a new
// session whose controlling terminal is a fresh pseudo-terminal, and acts
// as the user at its keyboard: it waits for the texts that the program
// shows, types answers and keys, and sends interrupts. After every run the
// terminal's settings must be exactly what they were before, field by
// field, and the test looks at what is left unread in the terminal's input.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/program_runner.h"
#include "tests/program_texts.h"

namespace {

using namespace std::chrono_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::kAborted;
using testing_support::kFourGears;
using testing_support::kFourGearsConsole;
using testing_support::kFourGearsHead;
using testing_support::kFourGearsReport;
using testing_support::kPatience;
using testing_support::kPrompt1;
using testing_support::kPrompt2;
using testing_support::kPrompt3;
using testing_support::kYourData;
using testing_support::temp_dir;

using clock_type = std::chrono::steady_clock;

// Generous: the suite also runs under the sanitizers on loaded machines.
constexpr auto kTimeout = 30s;

// Four gears that make short runs.
const std::string& kSmallGears = kFourGears;

// 200 gears, 20 to 219 teeth: trains of three or four pairs take far longer
// than any test waits, whatever the search, so a run only ends by a key, a
// signal or the teardown.
std::string long_gears() {
  std::string s = "STARTOFDATA\n";
  for (int t = 20; t < 220; ++t) s += std::to_string(t) + "\n";
  return s;
}

// Settings that differ from what a new pseudo-terminal gets, in fields that
// a careless restore (say, to a canonical default) would lose.
struct termios unusual_settings() {
  struct termios t;
  std::memset(&t, 0, sizeof t);
  t.c_iflag = ICRNL | IXON | IXANY | IMAXBEL | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | HUPCL;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 0x1c;
  t.c_cc[VERASE] = 8;
  t.c_cc[VKILL] = 0x15;
  t.c_cc[VEOF] = 4;
  t.c_cc[VSTART] = 0x11;
  t.c_cc[VSTOP] = 0x13;
  t.c_cc[VSUSP] = 0x1a;
  t.c_cc[VWERASE] = 0x17;
  t.c_cc[VREPRINT] = 0x12;
  t.c_cc[VLNEXT] = 0x16;
  t.c_cc[VMIN] = 5;  // unused in canonical mode, but the terminal's own
  t.c_cc[VTIME] = 7;
  cfsetispeed(&t, B19200);
  cfsetospeed(&t, B19200);
  return t;
}

// Every field of two terminal settings, as text, so that a difference
// shows which field it is in.
std::string describe(const struct termios& t) {
  std::ostringstream s;
  s << std::hex << "iflag=" << t.c_iflag << " oflag=" << t.c_oflag << " cflag=" << t.c_cflag
    << " lflag=" << t.c_lflag << " line=" << static_cast<int>(t.c_line) << " cc=";
  for (int i = 0; i < NCCS; ++i) s << static_cast<int>(t.c_cc[i]) << ",";
  s << std::dec << " ispeed=" << cfgetispeed(&t) << " ospeed=" << cfgetospeed(&t);
  return s.str();
}

// The program in a pseudo-terminal.
class terminal_session {
 public:
  // Starts toothset in `dir`. Standard output and error go to the
  // terminal; standard input is the terminal too, or, when `piped` is
  // given, a pipe that holds those bytes and stays open (no end of input).
  // With `output_pipe`, standard output goes to a pipe instead, read by
  // read_output(); `ignored` is a signal that the program starts with
  // ignored, as under nohup (0: none). With `background`, the program starts
  // in the background, as with "toothset &".
  terminal_session(const temp_dir& dir, std::optional<std::string> piped, bool output_pipe = false,
                   int ignored = 0, bool background = false) {
    int out_pipe[2] = {-1, -1};
    if (output_pipe && pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    struct termios settings = unusual_settings();
    struct winsize size = {24, 80, 0, 0};
    if (openpty(&master_, &slave_, nullptr, &settings, &size) != 0)
      throw std::runtime_error("openpty failed");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    if (tcgetattr(slave_, &before_) != 0) throw std::runtime_error("tcgetattr failed");

    int in_pipe[2] = {-1, -1};
    if (piped) {
      if (pipe2(in_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
      // A pipe holds 64 KiB; the tests keep within that, so this never
      // blocks, and what the program does not read stays in the pipe.
      fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
      ssize_t w = write(in_pipe[1], piped->data(), piped->size());
      if (w != static_cast<ssize_t>(piped->size())) throw std::runtime_error("pipe too small");
    }
    int events[2], commands[2];
    if (pipe2(events, O_CLOEXEC) != 0 || pipe2(commands, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    shell_ = fork();
    if (shell_ < 0) throw std::runtime_error("fork failed");
    if (shell_ == 0) {
      // A small job-control shell: it leads the terminal's session, runs
      // the program in a group of its own, in the foreground unless told
      // otherwise, takes the terminal back when the program stops, tells
      // the test (the program's pid first, then "S" at each stop), and ends
      // with the program's exit status, or 128 + the signal that ended it.
      // The test's words: "C" continues a stopped program in the
      // foreground (fg), "B" in the background (bg), and "F" gives a
      // program that runs in the background the foreground (fg).
      setsid();
      if (ioctl(slave_, TIOCSCTTY, 0) != 0) _exit(125);
      signal(SIGTTOU, SIG_IGN);
      pid_t program = fork();
      if (program == 0) {
        setpgid(0, 0);
        if (!background) tcsetpgrp(slave_, getpid());
        signal(SIGTTOU, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        if (ignored) signal(ignored, SIG_IGN);
        if (output_pipe) close(out_pipe[0]);
        dup2(piped ? in_pipe[0] : slave_, 0);
        dup2(output_pipe ? out_pipe[1] : slave_, 1);
        dup2(slave_, 2);
        struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would leave a core file
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        execl(testing_support::toothset_binary(), "toothset", static_cast<char*>(nullptr));
        _exit(127);
      }
      // Only the test may hold the output pipe's reading end.
      if (output_pipe) {
        close(out_pipe[0]);
        close(out_pipe[1]);
      }
      setpgid(program, program);
      if (!background) tcsetpgrp(slave_, program);
      if (write(events[1], &program, sizeof program) != sizeof program) _exit(124);
      for (;;) {
        int st = 0;
        pid_t r = waitpid(program, &st, WUNTRACED | WNOHANG);
        if (r < 0) {
          if (errno == EINTR) continue;
          _exit(124);
        }
        if (r == program && WIFSTOPPED(st)) {
          tcsetpgrp(slave_, getpgrp());
          char c = 'S';
          if (write(events[1], &c, 1) != 1 || read(commands[0], &c, 1) != 1) _exit(124);
          if (c == 'C') tcsetpgrp(slave_, program);
          kill(-program, SIGCONT);
          continue;
        }
        if (r == program) _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
        struct pollfd p = {commands[0], POLLIN, 0};
        if (poll(&p, 1, 5) == 1) {
          char c = 0;
          if (read(commands[0], &c, 1) != 1) _exit(124);
          if (c == 'F') tcsetpgrp(slave_, program);
        }
      }
    }
    close(events[1]);
    close(commands[0]);
    events_ = events[0];
    commands_ = commands[1];
    if (read(events_, &pid_, sizeof pid_) != sizeof pid_) throw std::runtime_error("no program");
    if (piped) {
      close(in_pipe[0]);
      pipe_ = in_pipe[1];
    }
    if (output_pipe) {
      close(out_pipe[1]);
      output_ = out_pipe[0];
    }
  }

  // Reads the output pipe until it has shown `text`. False when it does not
  // come within the timeout.
  bool read_output_until(std::string_view text) {
    const auto deadline = clock_type::now() + kTimeout;
    while (output_text_.find(text) == std::string::npos) {
      if (clock_type::now() > deadline) return false;
      struct pollfd p = {output_, POLLIN, 0};
      if (poll(&p, 1, 100) != 1) continue;
      char buf[4096];
      ssize_t n = read(output_, buf, sizeof buf);
      if (n <= 0) return false;
      output_text_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }

  // Closes the reading end of the output pipe, as a pager that quits does.
  void close_output() {
    close(output_);
    output_ = -1;
  }

  ~terminal_session() {
    if (shell_ > 0) {
      // Still running: the test has failed already; end it.
      kill(pid_, SIGKILL);
      kill(pid_, SIGCONT);
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    close(events_);
    close(commands_);
    if (pipe_ >= 0) close(pipe_);
    if (output_ >= 0) close(output_);
    if (slave_ >= 0) close(slave_);
    close(master_);
  }

  // Types `keys` on the keyboard.
  void type(std::string_view keys) {
    while (!keys.empty()) {
      ssize_t w = write(master_, keys.data(), keys.size());
      if (w < 0 && errno == EINTR) continue;
      ASSERT_GT(w, 0) << "cannot type on the terminal";
      keys.remove_prefix(static_cast<size_t>(w));
    }
  }

  // Waits until the screen shows `text` after what earlier waits found.
  // False when it does not come within the timeout.
  bool wait_for(std::string_view text) {
    const auto deadline = clock_type::now() + kTimeout;
    for (;;) {
      size_t at = screen_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      if (clock_type::now() > deadline || !pump(100)) return false;
    }
  }

  // Sends `sig` to the program.
  void signal_program(int sig) { kill(pid_, sig); }

  // Waits for the program to end, reading the screen meanwhile so that it
  // never blocks on a full terminal. Then reads the terminal's settings
  // and takes what is left unread in its input. False on a timeout.
  bool finish() {
    const auto deadline = clock_type::now() + kTimeout;
    while (running()) {
      if (clock_type::now() > deadline) return false;
      pump(20);
    }
    tcgetattr(slave_, &after_);
    int pending = 0;
    ioctl(slave_, FIONREAD, &pending);
    if (pending > 0) {
      fcntl(slave_, F_SETFL, O_NONBLOCK);
      char buf[256];
      ssize_t r = read(slave_, buf, sizeof buf);
      if (r > 0) unread_.assign(buf, static_cast<size_t>(r));
    }
    // With the last holder of the terminal gone, the screen's last bytes
    // come and then the end.
    close(slave_);
    slave_ = -1;
    while (pump(static_cast<int>(kTimeout / 1ms))) {
    }
    return true;
  }

  // Waits until the program has stopped and its shell has the terminal.
  bool wait_stopped() {
    const auto deadline = clock_type::now() + kTimeout;
    for (;;) {
      struct pollfd p = {events_, POLLIN, 0};
      if (poll(&p, 1, 0) == 1) {
        char c = 0;
        return read(events_, &c, 1) == 1 && c == 'S';
      }
      if (clock_type::now() > deadline) return false;
      pump(20);
    }
  }

  // Brings the stopped program back to the foreground and continues it.
  void resume() { command('C'); }
  // Continues the stopped program in the background.
  void resume_in_background() { command('B'); }
  // Gives the program that runs in the background the foreground.
  void to_foreground() { command('F'); }

  // True while the program has not ended.
  bool running() {
    int status = 0;
    pid_t r = waitpid(shell_, &status, WNOHANG);
    if (r != shell_) return true;
    shell_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }

  // Waits until the screen has grown `times` times, each time by what the
  // program wrote after the last: its running count, shown only from its
  // key test, so that the program has asked for keys since. False when it
  // does not grow within the timeout.
  bool wait_more_output(int times) {
    for (int i = 0; i < times; ++i) {
      const size_t size = screen_.size();
      const auto deadline = clock_type::now() + kTimeout;
      while (screen_.size() == size) {
        if (clock_type::now() > deadline) return false;
        pump(20);
      }
    }
    return true;
  }

  // Takes the lines waiting in the terminal's input, as the shell would.
  std::string take_input() {
    std::string taken;
    int flags = fcntl(slave_, F_GETFL);
    fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
    char buf[256];
    ssize_t r;
    while ((r = read(slave_, buf, sizeof buf)) > 0) taken.append(buf, static_cast<size_t>(r));
    fcntl(slave_, F_SETFL, flags);
    return taken;
  }

  // Waits until the program's output pipe takes no more, the program
  // writing and the test not reading.
  bool wait_output_full() {
    // How full a pipe gets before a writer must wait depends on the sizes
    // of the writes, so full means: at least half its capacity held, and
    // nothing more taken for a while.
    const int capacity = fcntl(output_, F_GETPIPE_SZ);
    const auto deadline = clock_type::now() + kTimeout;
    int last = -1;
    auto since = clock_type::now();
    for (;;) {
      int held = 0;
      if (ioctl(output_, FIONREAD, &held) != 0) return false;
      const auto now = clock_type::now();
      if (held != last) {
        last = held;
        since = now;
      } else if (held >= capacity / 2 && now - since >= std::chrono::milliseconds(200)) {
        return true;
      }
      if (now > deadline) return false;
      pump(5);
    }
  }

  // Waits until the terminal is switched for a search (no line editing).
  bool wait_switched() {
    const auto deadline = clock_type::now() + kTimeout;
    for (;;) {
      struct termios now;
      if (tcgetattr(slave_, &now) == 0 && !(now.c_lflag & ICANON)) return true;
      if (clock_type::now() > deadline) return false;
      pump(5);
    }
  }

  // The terminal's settings now.
  struct termios settings_now() const {
    struct termios now = {};
    tcgetattr(slave_, &now);
    return now;
  }

  // Changes the terminal's settings, as a shell may while the program is
  // stopped; these are then the ones that must come back at the end.
  void change_settings(const struct termios& t) {
    tcsetattr(slave_, TCSANOW, &t);
    tcgetattr(slave_, &before_);
  }

  const std::string& screen() const { return screen_; }
  int status() const { return status_; }
  const std::string& unread() const { return unread_; }
  const struct termios& before() const { return before_; }
  const struct termios& after() const { return after_; }

 private:
  // Reads what the screen got within `ms`. False at its end or when
  // nothing came.
  bool pump(int ms) {
    struct pollfd p = {master_, POLLIN, 0};
    int r = poll(&p, 1, ms);
    if (r <= 0) return false;
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    screen_.append(buf, static_cast<size_t>(n));
    return true;
  }

  void command(char c) { ASSERT_EQ(write(commands_, &c, 1), 1); }

  int master_ = -1, slave_ = -1, pipe_ = -1, events_ = -1, commands_ = -1, output_ = -1;
  std::string output_text_;
  pid_t shell_ = -1, pid_ = -1;
  int status_ = -1;
  std::string screen_;
  size_t seen_ = 0;
  std::string unread_;
  struct termios before_ = {}, after_ = {};
};

// The lines of the console with the terminal's line ends.
std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const std::string kAbortEnd = crlf(kAborted);

class Terminal : public testing::Test {
 protected:
  // Starts the program on `gears`.
  void start(const std::string& gears, std::optional<std::string> piped = std::nullopt,
             bool output_pipe = false, int ignored = 0, bool background = false) {
    dir_.write("TOOTHSET.DAT", gears);
    session_.emplace(dir_, std::move(piped), output_pipe, ignored, background);
  }
  // Answers the three prompts as they come, each line ended by Enter.
  void answer(const std::string& a1, const std::string& a2, const std::string& a3) {
    ASSERT_TRUE(session_->wait_for(kPrompt1)) << session_->screen();
    session_->type(a1 + "\r");
    ASSERT_TRUE(session_->wait_for(kPrompt2)) << session_->screen();
    session_->type(a2 + "\r");
    ASSERT_TRUE(session_->wait_for(kPrompt3)) << session_->screen();
    session_->type(a3 + "\r");
  }
  void finish() {
    ASSERT_TRUE(session_->finish()) << "the program did not end:\n" << session_->screen();
    finished_ = true;
  }
  std::string report() const { return dir_.read("TOOTHSET.OUT"); }

  void TearDown() override {
    if (!session_) return;
    if (!finished_) session_->finish();
    EXPECT_EQ(describe(session_->after()), describe(session_->before()))
        << "the terminal's settings were not restored";
  }

  // A report of an aborted run: the settings, whole size sections of well
  // formed result lines, and the abort mark with no line end after it;
  // its number of result lines must be the last count the screen shows.
  void expect_aborted_report(const std::string& settings_lines) {
    const std::string r = report();
    EXPECT_THAT(r, StartsWith(settings_lines + "\r\n 1 GEAR PAIR(S)\r\n\r\n"));
    EXPECT_THAT(r, EndsWith("\r\nRUN ABORTED BY USER"));
    static const std::regex result_line(
        R"( \d+:\d+(-\d+:\d+)*  \d+\.\d{6}  -?\d\.\d{3}E[+-]\d{3} %)");
    static const std::regex header(R"( \d+ GEAR PAIR\(S\))");
    std::istringstream in(r.substr(0, r.size() - std::strlen("\r\nRUN ABORTED BY USER")));
    std::string line;
    size_t results = 0, lineno = 0;
    while (std::getline(in, line)) {
      ++lineno;
      ASSERT_THAT(line, EndsWith("\r")) << "line " << lineno;
      line.pop_back();
      if (lineno <= 2 || line.empty() || std::regex_match(line, header)) continue;
      ASSERT_TRUE(std::regex_match(line, result_line)) << "line " << lineno << ": " << line;
      ++results;
    }
    // The running count: the last "n," on the screen before the abort.
    const std::string& s = session_->screen();
    size_t end = s.rfind(kAbortEnd);
    ASSERT_NE(end, std::string::npos);
    size_t comma = s.rfind(',', end);
    size_t last = 0;
    if (comma != std::string::npos && comma > s.find("patience")) {
      size_t b = s.find_last_not_of("0123456789", comma - 1);
      last = std::stoull(s.substr(b + 1, comma - 1 - b));
    }
    EXPECT_EQ(results, last) << "the report and the count disagree";
  }

  temp_dir dir_;
  std::optional<terminal_session> session_;
  bool finished_ = false;
};

TEST_F(Terminal, AnswersAreEchoedAndTheRunEndsNormally) {
  start(kSmallGears);
  answer("1", "", "2");
  finish();
  EXPECT_EQ(session_->screen(), crlf(kFourGearsHead + kPrompt1 + "1\n" + kPrompt2 + "\n" +
                                     kPrompt3 + "2\n" + kPatience +
                                     "\nlooping on 1 gear pairs\n"
                                     "\nlooping on 2 gear pairs\n"
                                     "1,2,3,4," +
                                     kYourData));
  EXPECT_EQ(report(),
            "Required ratio = 1\r\nAllowable ratio accuracy = 0.01 %\r\n"
            "\r\n 1 GEAR PAIR(S)\r\n\r\n"
            "\r\n 2 GEAR PAIR(S)\r\n\r\n"
            " 30:20-40:60  1.000000  0.000E+000 %\r\n"
            " 40:20-30:60  1.000000  0.000E+000 %\r\n"
            " 60:30-20:40  1.000000  0.000E+000 %\r\n"
            " 60:40-20:30  1.000000  0.000E+000 %\r\n");
  EXPECT_EQ(session_->status(), 0);
  EXPECT_EQ(session_->unread(), "");
}

TEST_F(Terminal, LineEditingOfTheTerminalReachesTheAnswer) {
  // The terminal edits the line before the program reads it: what the
  // program gets is the edited answer ("1"), with a backspace and a line
  // kill along the way.
  start(kSmallGears);
  answer("9\b1",
         "0.7\x15"
         "0.01",
         "x\b");
  finish();
  EXPECT_THAT(report(), StartsWith("Required ratio = 1\r\nAllowable ratio accuracy = 0.01 %\r\n"));
  EXPECT_THAT(session_->screen(),
              HasSubstr(crlf("\nlooping on 1 gear pairs\n\nNO SOLUTION FOUND\n")));
  EXPECT_EQ(session_->status(), 0);
}

TEST_F(Terminal, AKeyDuringALongSearchEndsItAndIsDiscarded) {
  start(long_gears());
  answer("0.5", "0.0001", "4");
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  session_->type("q");
  finish();
  EXPECT_EQ(session_->status(), 0);
  EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
  // Not echoed: after the last answer's echo, no "q" on the screen.
  const std::string& s = session_->screen();
  EXPECT_EQ(s.find('q', s.find(kPrompt3)), std::string::npos) << s;
  expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
  EXPECT_EQ(session_->unread(), "");  // discarded, not left to the shell
}

TEST_F(Terminal, AKeyTypedAheadEndsTheSearchBeforeAnyTrain) {
  start(kSmallGears);
  ASSERT_TRUE(session_->wait_for(kPrompt1));
  session_->type("\r");
  ASSERT_TRUE(session_->wait_for(kPrompt2));
  session_->type("\r");
  ASSERT_TRUE(session_->wait_for(kPrompt3));
  session_->type("\rx");  // Enter, and at once a key before the search
  finish();
  EXPECT_EQ(session_->screen(),
            crlf(kFourGearsHead + kPrompt1 + "\n" + kPrompt2 + "\n" + kPrompt3 + "\n" +
                 "x"  // echoed as typed, before the search switched the echo off
                 + kPatience + "\nlooping on 1 gear pairs\n" + kAborted));
  EXPECT_EQ(report(),
            "Required ratio = 0.5\r\nAllowable ratio accuracy = 0.01 %\r\n"
            "\r\n 1 GEAR PAIR(S)\r\n\r\n"
            "\r\nRUN ABORTED BY USER");
  EXPECT_EQ(session_->status(), 0);
  EXPECT_EQ(session_->unread(), "");  // discarded, not left to the shell
}

TEST_F(Terminal, CtrlCDuringTheSearchEndsItLikeAKey) {
  start(long_gears());
  answer("0.5", "0.0001", "4");
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  session_->type("\x03");
  finish();
  EXPECT_EQ(session_->status(), 0);
  EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
  expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
  EXPECT_EQ(session_->unread(), "");  // the interrupt is no input
}

TEST_F(Terminal, CtrlCAtAPromptEndsTheProgram) {
  start(kSmallGears);
  ASSERT_TRUE(session_->wait_for(kPrompt1));
  session_->type("\r");
  ASSERT_TRUE(session_->wait_for(kPrompt2));
  session_->type("\x03");
  finish();
  EXPECT_EQ(session_->status(), 128 + SIGINT);
  EXPECT_THAT(session_->screen(), Not(HasSubstr("patience")));
  EXPECT_EQ(report(), "");
}

TEST_F(Terminal, CtrlZGivesTheTerminalBackAndContinuingSwitchesItAgain) {
  start(long_gears());
  answer("0.5", "0.0001", "4");
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  session_->type("\x1a");
  ASSERT_TRUE(session_->wait_stopped()) << session_->screen();
  EXPECT_EQ(describe(session_->settings_now()), describe(session_->before()))
      << "the stopped program kept the terminal switched";
  // The shell changes the erase key meanwhile: the program must take that
  // as the terminal's own from now on.
  struct termios changed = session_->settings_now();
  changed.c_cc[VERASE] = 0x7f;
  session_->change_settings(changed);
  session_->resume();
  ASSERT_TRUE(session_->wait_switched()) << "not switched again after continuing";
  session_->type("k");  // no Enter: seen only when switched
  finish();
  EXPECT_EQ(session_->status(), 0);
  EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
  expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
  EXPECT_EQ(session_->unread(), "");  // discarded, not left to the shell
}

// Signals that end the program during a search: it dies by the signal,
// with the terminal restored (checked in the teardown). A request to end,
// a hangup and a CPU time limit first end the search as a key does, so
// that nothing of the report is lost; the quit key ends the program at
// once, and so does an abort (an exception that nothing catches).
struct fatal_case {
  const char* name;
  int sig;
  const char* key;  // typed to raise it, or null to send it
  bool report_complete;
};

// The case by its name, in test names and messages.
void PrintTo(const fatal_case& c, std::ostream* os) { *os << c.name; }

class TerminalFatal : public Terminal, public testing::WithParamInterface<fatal_case> {};

TEST_P(TerminalFatal, EndsTheProgramWithTheTerminalRestored) {
  const fatal_case& c = GetParam();
  start(long_gears());
  answer("0.5", "0.0001", "4");
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  if (c.key)
    session_->type(c.key);
  else
    session_->signal_program(c.sig);
  finish();
  EXPECT_EQ(session_->status(), 128 + c.sig);
  if (c.report_complete) {
    EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
    expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
  } else {
    EXPECT_THAT(session_->screen(), Not(HasSubstr("RUN ABORTED BY USER")));
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalFatal,
                         testing::Values(fatal_case{"Term", SIGTERM, nullptr, true},
                                         fatal_case{"Hangup", SIGHUP, nullptr, true},
                                         fatal_case{"CpuTimeLimit", SIGXCPU, nullptr, true},
                                         fatal_case{"QuitKey", SIGQUIT, "\x1c", false},
                                         // as std::terminate raises it
                                         fatal_case{"Abort", SIGABRT, nullptr, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Terminal, OutputPipeClosedDuringTheSearchLeavesTheTerminalRestored) {
  // As with "toothset | head": the reader goes, the next count written
  // ends the program by SIGPIPE, and the terminal must come back.
  start(long_gears(), "0.5\n0.0001\n4\n", true);
  ASSERT_TRUE(session_->read_output_until("\nlooping on 1 gear pairs\n"));
  ASSERT_TRUE(session_->wait_switched());
  session_->close_output();
  finish();
  EXPECT_EQ(session_->status(), 128 + SIGPIPE);
}

TEST_F(Terminal, IgnoredHangupStaysIgnoredDuringTheSearch) {
  // Started as under nohup: a hangup during the search must not end it.
  start(long_gears(), std::nullopt, false, SIGHUP);
  answer("0.5", "0.0001", "4");
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  ASSERT_TRUE(session_->wait_switched());
  session_->signal_program(SIGHUP);
  session_->type("h");
  finish();
  EXPECT_EQ(session_->status(), 0);
  EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
  expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
  EXPECT_EQ(session_->unread(), "");  // discarded, not left to the shell
}

// Lines left in the pipe after the answers: more than a stdio buffer holds,
// so that some stay in the pipe itself; the pipe stays open.
std::string leftover_lines() {
  std::string s;
  while (s.size() < 40000) s += "leftover line that is no key press\n";
  return s;
}

TEST_F(Terminal, LeftoverPipedLinesDoNotEndTheSearch) {
  start(kSmallGears, "0.5\n\n\n" + leftover_lines());
  finish();
  EXPECT_EQ(session_->screen(), crlf(kFourGearsConsole));
  EXPECT_EQ(report(), kFourGearsReport);
  EXPECT_EQ(session_->status(), 0);
}

TEST_F(Terminal, WithPipedAnswersAKeyOnTheTerminalEndsTheSearch) {
  start(long_gears(), "0.5\n0.0001\n4\n" + leftover_lines());
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  session_->type("z");
  finish();
  EXPECT_EQ(session_->status(), 0);
  EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
  expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
  EXPECT_EQ(session_->unread(), "");  // discarded, not left to the shell
}

// ---- Job control ------------------------------------------------------------

TEST_F(Terminal, InTheBackgroundAfterCtrlZNoKeyIsTakenAndTheTerminalIsLeftAlone) {
  start(long_gears());
  answer("0.5", "0.0001", "4");
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  session_->type("\x1a");
  ASSERT_TRUE(session_->wait_stopped()) << session_->screen();
  session_->resume_in_background();
  // A line typed for the shell while the search goes on (bg).
  session_->type("ls\r");
  ASSERT_TRUE(session_->wait_more_output(3)) << "the search ended: " << session_->screen();
  EXPECT_TRUE(session_->running());
  EXPECT_THAT(session_->screen(), Not(HasSubstr("RUN ABORTED")));
  EXPECT_EQ(describe(session_->settings_now()), describe(session_->before()))
      << "the terminal was switched from the background";
  EXPECT_EQ(session_->take_input(), "ls\n");  // the shell's line, untouched
  // Ended while in the background: it must end, not stop on its way out.
  session_->signal_program(SIGTERM);
  finish();
  EXPECT_EQ(session_->status(), 128 + SIGTERM);
  EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
  expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
}

TEST_F(Terminal, StartedInTheBackgroundTakesKeysOnceInTheForeground) {
  // "toothset < answers &", then "fg".
  start(long_gears(), "0.5\n0.0001\n4\n" + leftover_lines(), false, 0, true);
  ASSERT_TRUE(session_->wait_for(crlf("\nlooping on 1 gear pairs\n"))) << session_->screen();
  session_->type("x\r");  // for the shell, not for the program
  ASSERT_TRUE(session_->wait_more_output(3)) << "the search ended: " << session_->screen();
  EXPECT_TRUE(session_->running());
  EXPECT_EQ(describe(session_->settings_now()), describe(session_->before()))
      << "the terminal was switched from the background";
  EXPECT_EQ(session_->take_input(), "x\n");
  session_->to_foreground();
  ASSERT_TRUE(session_->wait_switched()) << "not switched in the foreground";
  session_->type("k");
  finish();
  EXPECT_EQ(session_->status(), 0);
  EXPECT_THAT(session_->screen(), EndsWith(kAbortEnd));
  expect_aborted_report("Required ratio = 0.5\r\nAllowable ratio accuracy = 0.0001 %\r\n");
  EXPECT_EQ(session_->unread(), "");
}

// ---- A console that takes nothing ------------------------------------------

// The console's output goes to a pipe that nobody reads: the running count
// fills it and the program's next write waits. The signal must end that
// wait, and the run then ends as it would have, its report complete; what
// the console cannot take is dropped.
struct stall_case {
  const char* name;
  int sig;           // sent to the program, or 0
  const char* keys;  // typed instead
  int status;
};

void PrintTo(const stall_case& c, std::ostream* os) { *os << c.name; }

class TerminalStalledOutput : public Terminal, public testing::WithParamInterface<stall_case> {};

TEST_P(TerminalStalledOutput, ASignalStillEndsTheRun) {
  const stall_case& c = GetParam();
  // Within 50 % of 0.5, most pairs and trains are accepted: a flood of
  // counts.
  start(long_gears(), "0.5\n50\n4\n", true);
  ASSERT_TRUE(session_->read_output_until("\nlooping on 1 gear pairs\n"));
  ASSERT_TRUE(session_->wait_output_full()) << "the output pipe did not fill";
  if (c.keys)
    session_->type(c.keys);
  else
    session_->signal_program(c.sig);
  finish();
  EXPECT_EQ(session_->status(), c.status);
  const std::string r = report();
  EXPECT_THAT(r, StartsWith("Required ratio = 0.5\r\nAllowable ratio accuracy = 50 %\r\n"
                            "\r\n 1 GEAR PAIR(S)\r\n\r\n"));
  EXPECT_THAT(r, EndsWith("\r\nRUN ABORTED BY USER"));
}

INSTANTIATE_TEST_SUITE_P(Stall, TerminalStalledOutput,
                         testing::Values(stall_case{"Term", SIGTERM, nullptr, 128 + SIGTERM},
                                         stall_case{"CtrlC", 0, "\x03", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
