/*
 * Runs a program in a child process inside a scratch directory and returns what it printed, the
 * report it left and how it ended. The run helpers all lead to run_program, which sets up
 * descriptors, signals, limits and environment between fork and exec, then pumps the pipes in the
 * parent until both outputs end. Only after the child has been waited for is the report read from
 * the directory, so the temp_dir must outlive the call. Its destructor deletes whatever the run
 * left there.
 */
#include "tests/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

temp_dir::temp_dir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in place, so the pattern has to be
  // a writable string.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/toothset-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// Links are skipped because changing permissions through one would alter its target, which may lie
// outside the directory.
temp_dir::~temp_dir() {
  std::error_code ec;
  // Make anything a test locked readable again so that it can go.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    if (!entry.is_symlink(ec))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void temp_dir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

// lstat looks at the name itself, so a link is reported as such and its target is not read. The
// markers keep an absent file distinct from an empty one, which gives "".
std::string temp_dir::read(const std::string& name) const {
  struct stat st;
  if (lstat(file(name).c_str(), &st) != 0) return "<missing>";
  if (!S_ISREG(st.st_mode)) return "<not a file>";  // a link, say to /dev/full
  std::ifstream in(file(name), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* toothset_binary() { return TOOTHSET_BINARY; }

run_result run_toothset(const temp_dir& dir, const std::string& input, const run_options& options) {
  return run_program(dir, TOOTHSET_BINARY, input, options);
}

run_result run_program(const temp_dir& dir, const char* binary, const std::string& input,
                       const run_options& options) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary));
  for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec drops the child's spare pipe ends. If the program kept a write end of its own
  // input, it would never see that input end.
  if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();  // no controlling terminal: no key can end the search
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    if (options.output_file) {
      // Without O_CREAT the file must already exist. It is opened before the chdir, so a relative
      // path starts from the runner's directory.
      int fd = open(options.output_file, O_WRONLY | O_CLOEXEC);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(125);
    }
    // A pipe that landed on 0, 1 or 2 (the runner started with one of them
    // closed) was not moved by dup2 and still closes on exec.
    for (int fd = 0; fd < 3; ++fd) fcntl(fd, F_SETFD, 0);
    if (options.close_output) close(1);
    if (options.close_input_and_errors) {
      close(0);
      close(2);
    }
    // The limits' signals end the program unless it says otherwise, and a
    // signal that dumps core leaves no file behind.
    signal(SIGXFSZ, SIG_DFL);
    // Ignored signals stay ignored across exec, and the parent ignores SIGPIPE from its first run
    // on, so the choice is set explicitly here.
    signal(SIGPIPE, options.pipe_signal_ignored ? SIG_IGN : SIG_DFL);
    signal(SIGXCPU, SIG_DFL);
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Soft limits only, as ulimit -S sets them.
    auto limit = [](int resource, unsigned long value) {
      struct rlimit r;
      if (getrlimit(resource, &r) != 0) _exit(125);
      r.rlim_cur = value;
      if (setrlimit(resource, &r) != 0) _exit(125);
    };
    if (options.file_size_limit) limit(RLIMIT_FSIZE, options.file_size_limit);
    if (options.cpu_seconds) limit(RLIMIT_CPU, options.cpu_seconds);
    if (options.address_space_limit) limit(RLIMIT_AS, options.address_space_limit);
    for (const std::string& variable : options.environment)
      if (putenv(const_cast<char*>(variable.c_str())) != 0) _exit(125);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    // The order matters: once setuid has given up root, the groups could no longer be changed. The
    // chdir comes earlier because mkdtemp's directory is open to its owner alone.
    if (options.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(125);
    // execv returns only on failure. _exit then leaves without flushing stdio buffers copied from
    // the runner.
    execv(binary, argv.data());
    _exit(127);
  }
  // While the parent held these write ends, its reads would never reach end of file.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Feed the input and read both outputs together, so that neither side
  // blocks on a full pipe.
  run_result result;
  size_t written = 0;
  int in_fd = in_pipe[1];
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  // A program may exit without reading its input; the write then fails with EPIPE instead of
  // killing the runner.
  signal(SIGPIPE, SIG_IGN);
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    struct pollfd fds[3];
    int n = 0;
    int out_i = -1, err_i = -1, in_i = -1;
    if (out_open) {
      fds[n] = {out_pipe[0], POLLIN, 0};
      out_i = n++;
    }
    if (err_open) {
      fds[n] = {err_pipe[0], POLLIN, 0};
      err_i = n++;
    }
    if (in_fd >= 0) {
      fds[n] = {in_fd, POLLOUT, 0};
      in_i = n++;
    }
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    char buf[65536];
    // Any event counts: a hangup may come without POLLIN, and read then returns 0, which ends this
    // stream.
    if (out_i >= 0 && fds[out_i].revents) {
      ssize_t r = read(out_pipe[0], buf, sizeof buf);
      if (r > 0) result.console.append(buf, static_cast<size_t>(r));
      // The limit is checked after a whole read, so the console can exceed it: with a limit of 10,
      // a first read of 100 bytes keeps all 100.
      if (r <= 0 ||
          (options.read_output_up_to > 0 && result.console.size() >= options.read_output_up_to)) {
        out_open = false;
        // The reader goes away, as `head` does once it has its lines.
        if (r > 0) {
          close(out_pipe[0]);
          out_pipe[0] = -1;
        }
      }
    }
    if (err_i >= 0 && fds[err_i].revents) {
      ssize_t r = read(err_pipe[0], buf, sizeof buf);
      if (r > 0)
        result.errors.append(buf, static_cast<size_t>(r));
      else
        err_open = false;
    }
    if (in_i >= 0 && fds[in_i].revents) {
      ssize_t w = (fds[in_i].revents & POLLOUT)
                      ? write(in_fd, input.data() + written, input.size() - written)
                      : -1;
      if (w > 0) written += static_cast<size_t>(w);
      if (w < 0 || written == input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  if (out_pipe[0] >= 0) close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal is reported as a shell does: SIGKILL, number 9, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.report = dir.read("TOOTHSET.OUT");
  return result;
}

run_result run_toothset_with(const temp_dir& dir, const std::vector<std::string>& args,
                             const std::string& input, const char* output_file) {
  run_options options;
  options.args = args;
  options.output_file = output_file;
  return run_program(dir, TOOTHSET_BINARY, input, options);
}

// The directory is gone on return, so only what run_result holds can be checked.
run_result run_with_gears(const std::string& gear_file, const std::string& input) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", gear_file);
  return run_toothset(dir, input);
}

std::string example(const std::string& name) {
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testing_support
