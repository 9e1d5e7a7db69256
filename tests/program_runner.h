// Runs the built toothset as a user would: in a fresh temporary directory
// with its own TOOTHSET.DAT, answers on standard input, and everything it
// leaves behind collected for comparison.
#ifndef TOOTHSET_TESTS_PROGRAM_RUNNER_H_
#define TOOTHSET_TESTS_PROGRAM_RUNNER_H_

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

/// Runs toothset in `dir` with `input` piped to its standard input, with no
/// controlling terminal, and waits for it to end.
run_result run_toothset(const temp_dir& dir, const std::string& input);

/// As run_toothset, for the program `binary`.
run_result run_program(const temp_dir& dir, const char* binary, const std::string& input);

/// Runs toothset in `dir` with the arguments `args` and `input` on its
/// standard input. With `output_file`, standard output goes to that file
/// (opened for writing, e.g. /dev/full) instead of being collected.
run_result run_toothset_with(const temp_dir& dir, const std::vector<std::string>& args,
                             const std::string& input = "", const char* output_file = nullptr);

/// Writes `gear_file` as TOOTHSET.DAT into a fresh directory and runs
/// toothset there with `input`.
run_result run_with_gears(const std::string& gear_file, const std::string& input);

/// The path of the built toothset.
const char* toothset_binary();

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_PROGRAM_RUNNER_H_
