// The command line of the front end: `toothset find ...` and
// `toothset chart ...`, with conventional long and short options
// (`--opt=value`, `--opt value`, `-x value`, `-xvalue`, unique prefixes of
// long options, `--` ending the options), and the help texts.
#ifndef TOOTHSET_LATHE_COMMAND_LINE_H_
#define TOOTHSET_LATHE_COMMAND_LINE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lathe/pitch.h"
#include "lathe/quantity.h"

namespace lathe {

/// The program's version, as `--version` shows it.
inline constexpr const char* kVersionText = "toothset 1.0\n";

/// What the command line asks for.
enum class command { help, version, find, chart };

/// A thread of the chart's own list (`--threads`), by the text given.
struct own_thread {
  std::string text;
  pitch value;
};

/// The options of `find` and `chart`; those of the other command keep
/// their defaults.
struct options {
  command what = command::help;
  /// For `help`: the command whose help is asked for (find or chart), or
  /// help for the program itself.
  std::optional<command> help_for;
  std::string gears = "TOOTHSET.DAT";
  std::optional<pitch> leadscrew;
  std::optional<quantity> fixed;
  int pairs = 2;
  std::optional<double> accuracy;  ///< percent
  bool csv = false;
  // find
  std::optional<pitch> thread;
  std::string thread_text;
  std::optional<quantity> ratio;
  std::string ratio_text;
  std::size_t best = 10;
  // chart
  std::vector<std::string> series;
  std::vector<own_thread> threads;
};

/// The command line read: `error` is empty when `value` holds it.
struct parse_outcome {
  options value;
  /// A usage error: one line without line end, naming the option and its
  /// value.
  std::string error;
  /// The hint that follows a usage error, one line without line end.
  std::string hint;
};

/// Reads the arguments after the program's name (at least one).
parse_outcome parse_command_line(std::span<const std::string> args);

/// The help text of `what` (find or chart), or of the program when empty;
/// ends with a line end.
std::string help_text(std::optional<command> what);

}  // namespace lathe

#endif  // TOOTHSET_LATHE_COMMAND_LINE_H_
