// Runs the built toothset as a user would: in a fresh temporary directory
// with its own TOOTHSET.DAT, answers on standard input, and everything it
// leaves behind collected for comparison.
#ifndef TOOTHSET_TESTS_PROGRAM_RUNNER_H_
#define TOOTHSET_TESTS_PROGRAM_RUNNER_H_

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

/// A fresh directory under the system's temporary directory, removed with
/// everything in it when the object goes.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::string& path() const { return path_; }
  /// The full path of `name` inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  /// Writes `bytes` to `name` inside the directory.
  void write(const std::string& name, const std::string& bytes) const;
  /// The bytes of `name`; "<missing>" when there is no such file, and
  /// "<not a file>" when it is a link, a directory or a device.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

/// What one run of the program left behind.
struct run_result {
  std::string console;  ///< everything written to standard output
  std::string errors;   ///< everything written to standard error
  std::string report;   ///< TOOTHSET.OUT's bytes, as temp_dir::read gives them
  int status = -1;      ///< the exit status; 128 + signal when killed
};

/// Whether this build can run the program under a small address space
/// limit: the sanitizers reserve more address space than any such limit
/// allows.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAddressSpaceLimits = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
inline constexpr bool kAddressSpaceLimits = false;
#else
inline constexpr bool kAddressSpaceLimits = true;
#endif
#else
inline constexpr bool kAddressSpaceLimits = true;
#endif

/// How the program is started, beyond its input.
struct run_options {
  /// The file size limit (ulimit -f) in bytes; 0: none.
  unsigned long file_size_limit = 0;
  /// The CPU time limit (ulimit -t) in seconds; 0: none.
  unsigned long cpu_seconds = 0;
  /// The address space limit (ulimit -v) in bytes; 0: none. Builds whose
  /// sanitizers cannot run under one (kAddressSpaceLimits false) leave it
  /// unset.
  unsigned long address_space_limit = 0;
  /// Whether standard output is closed (>&-); nothing is collected then.
  bool close_output = false;
  /// Whether standard input and error are closed too (<&- 2>&-).
  bool close_input_and_errors = false;
  /// The program's arguments, after its name.
  std::vector<std::string> args;
  /// Stop reading standard output once this many bytes came, and close
  /// it, as `| head -c N` does; 0: read it all.
  std::size_t read_output_up_to = 0;
  /// Whether the program starts with SIGPIPE ignored, as some parents
  /// leave it; otherwise with its default action.
  bool pipe_signal_ignored = false;
  /// A file that standard output goes to (opened for writing, e.g.
  /// /dev/full) instead of being collected; none when null.
  const char* output_file = nullptr;
  /// Variables set in the program's environment, each "NAME=value",
  /// beside those of the runner.
  std::vector<std::string> environment;
  /// Whether a runner that is root runs the program as the user and group
  /// nobody (65534), so that permissions bind it; the directory must then
  /// let nobody in. A runner that is not root runs it as itself.
  bool unprivileged = false;
};

/// The bytes of `name` under the source tree's examples/ ("TOOTHSET.DAT",
/// "profiles/bench-lathe.profile"); empty when there is none.
std::string example(const std::string& name);

/// Runs toothset in `dir` with `input` piped to its standard input, with no
/// controlling terminal, and waits for it to end.
run_result run_toothset(const temp_dir& dir, const std::string& input,
                        const run_options& options = {});

/// As run_toothset, for the program `binary`.
run_result run_program(const temp_dir& dir, const char* binary, const std::string& input,
                       const run_options& options = {});

/// Runs toothset in `dir` with the arguments `args` and `input` on its
/// standard input. With `output_file`, standard output goes to that file
/// instead of being collected.
run_result run_toothset_with(const temp_dir& dir, const std::vector<std::string>& args,
                             const std::string& input = "", const char* output_file = nullptr);

/// Writes `gear_file` as TOOTHSET.DAT into a fresh directory and runs
/// toothset there with `input`.
run_result run_with_gears(const std::string& gear_file, const std::string& input);

/// The path of the built toothset.
const char* toothset_binary();

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_PROGRAM_RUNNER_H_
