// How a step of the front end ends: done, or failed with the one line that
// says why. Every step that can fail returns a status, or an outcome (a
// value or the status that says why there is none); exceptions are kept for
// a programmer's error.
#ifndef TOOTHSET_FRONTEND_CORE_STATUS_H_
#define TOOTHSET_FRONTEND_CORE_STATUS_H_

#include <optional>
#include <string>
#include <utility>

namespace frontend {

/// What kind of failure, and so the exit status the program ends with
/// (the front end's exit_status).
enum class failure {
  none,     ///< done
  input,    ///< the gear list or the output failed
  usage,    ///< the command line is wrong
  stopped,  ///< the user stopped the work
  /// `fit`: the train does not fit on the lathe; its report, which says
  /// why, is written all the same.
  does_not_fit,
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

/// A value, or else the status that says why there is none: what a step
/// that makes something returns. Built from a value (done) or from a failed
/// status; asking a failed outcome for its value is a programmer's error.
template <class T>
class outcome {
 public:
  outcome(T value) : value_(std::move(value)) {}          // NOLINT: a value is a done outcome
  outcome(status failed) : status_(std::move(failed)) {}  // NOLINT: as is a failed status

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  /// The failure; `status::done()` when there is a value.
  const status& error() const { return status_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  status status_;
};

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_STATUS_H_
