// The console for tests and fuzzers of the value routines and the settings
// dialogue: a fake one in the caller's own process, which records what is
// written and serves answer lines from a text; and, for the promise that
// output is on the screen before a routine returns, a run of a piece of
// code in a child process whose standard input holds given text and whose
// standard output is collected. The child ends without flushing anything,
// so only what the code itself has flushed is seen.
#ifndef TOOTHSET_TESTS_CONSOLE_CAPTURE_H_
#define TOOTHSET_TESTS_CONSOLE_CAPTURE_H_

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "tests/memory_line_source.h"
#include "valueio/valueio.h"

namespace testing_support {

/// A console in memory: records everything written to it, and reads its
/// lines from `input` exactly as from standard input.
class fake_console : public platform::console {
 public:
  explicit fake_console(std::string input = "") : in_(std::move(input)) {}
  void write(std::string_view text) override { out_ += text; }

  /// Everything written so far.
  const std::string& out() const { return out_; }
  /// How many bytes of the input have been read.
  std::size_t consumed() const { return in_.consumed(); }
  /// The console as the value routines take it.
  valueio::console_io io() { return {*this, in_}; }

 private:
  std::string out_;
  testing_support::memory_line_source in_;
};

/// What the code wrote, and the bytes of its shared block afterwards.
struct captured_run {
  std::string out;     ///< everything on standard output
  std::string block;   ///< the shared block as the code left it
  bool ended = false;  ///< the child ended normally, exit status 0
};

/// Runs `body` in a child with `input` on standard input. `body` gets a
/// block of `block.size()` bytes, filled with `block` and shared with the
/// caller, to leave results in.
inline captured_run run_captured(const std::string& input, std::string block,
                                 const std::function<void(char* block)>& body) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  if (!in || !out) throw std::runtime_error("tmpfile failed");
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  std::rewind(in);
  const std::size_t size = block.size() + 1;
  void* shared = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) throw std::runtime_error("mmap failed");
  std::memcpy(shared, block.data(), block.size());
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(fileno(in), 0);
    dup2(fileno(out), 1);
    std::clearerr(stdin);
    body(static_cast<char*>(shared));
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  captured_run result;
  result.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::rewind(out);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) result.out.append(buf, n);
  result.block.assign(static_cast<char*>(shared), block.size());
  munmap(shared, size);
  std::fclose(in);
  std::fclose(out);
  return result;
}

/// What `body` writes to standard output.
inline std::string output_of(const std::function<void()>& body) {
  return run_captured("", "", [&](char*) { body(); }).out;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_CONSOLE_CAPTURE_H_
