// What a command of the front end is asked for, as the command line
// settles it.
#ifndef TOOTHSET_FRONTEND_COMMANDS_OPTIONS_H_
#define TOOTHSET_FRONTEND_COMMANDS_OPTIONS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/quantity.h"
#include "frontend/core/stock/compound.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// How a report is written: an aligned table, CSV, a picture (a placed
/// train alone), a page to print (a chart alone), or the rows as JSON for
/// a program to lay out (the web page; no option of the command line).
enum class output_format { text, csv, svg, html, json };

/// What the command line asks for.
enum class command { help, version, find, chart, fit, draw, buy, profiles, dial, solve };

/// A thread of the chart's own list (`--threads`), by the text given.
struct own_thread {
  std::string text;
  pitch value;
  bool left = false;  ///< a left-hand thread ("M8 LH")
};

/// The options of a command. Those that the command takes and the command
/// line leaves out hold the option table's defaults (frontend/cli); those
/// of other commands are left empty.
struct options {
  command what = command::help;
  /// For `help`: the command whose help is asked for, or none for the
  /// program's own help.
  std::optional<command> help_for;
  std::string gears;  ///< the gear list's file name
  /// Whether -g named the gear list, where it is not the default one.
  bool gears_given = false;
  /// The gears from --teeth, ascending, in place of a gear list.
  std::optional<std::vector<int>> teeth;
  /// The compound parts among the gears of --teeth ("127/120").
  std::vector<compound_part> teeth_compounds;
  /// --lenient: a gear line that cannot be read is left out, not an error.
  bool lenient = false;
  std::optional<pitch> leadscrew;
  std::optional<quantity> fixed;
  int pairs = 0;
  std::optional<double> accuracy;  ///< percent
  output_format format = output_format::text;
  // find
  std::optional<pitch> thread;
  std::string thread_text;
  /// The thread's designation as shown ("M6"), empty for a pitch.
  std::string thread_name;
  /// The thread is left-hand: --left, or a designation such as "M8 LH".
  bool left = false;
  /// The thread's starts: the change gears cut its lead, `starts` pitches.
  int starts = 0;
  std::optional<quantity> ratio;
  std::string ratio_text;
  std::size_t best = 0;
  // the lathe: a file of profile lines, only trains that fit
  std::optional<std::string> profile_file;
  bool fit = false;
  // fit and draw: the train as given ("30:60-68:72"), and draw's output
  std::string train_text;
  std::optional<std::string> output_file;
  /// A gearbox lathe's lever position the train is set at ("Q-X A-C"),
  /// for fit, draw and solve.
  std::optional<std::string> levers;
  /// solve: the thread the train cut, as given.
  std::optional<pitch> cut;
  std::string cut_text;
  // chart
  std::vector<std::string> series;
  std::vector<own_thread> threads;
  bool wide = false;                 ///< --wide: every column of the table
  std::optional<std::string> title;  ///< --title: the page's title
  // buy: the candidates' tooth counts and how many are bought at once
  int buy_from = 0;
  int buy_to = 0;
  int buy_count = 0;
};

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_OPTIONS_H_
