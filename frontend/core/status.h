// How a step of the front end ends: done, or failed with the one line that
// says why. Every step that can fail returns one of these.
#ifndef TOOTHSET_FRONTEND_CORE_STATUS_H_
#define TOOTHSET_FRONTEND_CORE_STATUS_H_

#include <string>
#include <utility>

namespace frontend {

/// What kind of failure, and so the exit status the program ends with.
enum class failure {
  none,     ///< done (exit 0)
  input,    ///< the gear list or the output failed (exit 1)
  usage,    ///< the command line is wrong (exit 2)
  stopped,  ///< the user stopped the work (exit 130)
};

/// The outcome of a step: `message` is one line without line end, empty
/// when done or stopped.
struct status {
  failure kind = failure::none;
  std::string message;

  bool ok() const { return kind == failure::none; }
  static status done() { return {}; }
  static status usage(std::string m) { return {failure::usage, std::move(m)}; }
  static status input(std::string m) { return {failure::input, std::move(m)}; }
  static status stop() { return {failure::stopped, {}}; }
};

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_STATUS_H_
