#include "frontend/cli/help.h"

#include <algorithm>
#include <string_view>

#include "frontend/cli/command_table.h"
#include "frontend/cli/option_table.h"

namespace frontend {
namespace {

// Where an option's meaning starts in its help line.
constexpr size_t kMeaningColumn = 25;
// Where a command's summary starts in the program's help.
constexpr size_t kSummaryColumn = 32;

// `head`, then `lines` (joined by "\n"), each line after the first under
// the first at `column`; each line ends with a line end.
std::string in_column(std::string head, std::string_view lines, size_t column) {
  head.resize(std::max(head.size() + 1, column), ' ');
  std::string s;
  for (;;) {
    const size_t lf = lines.find('\n');
    s += head + std::string(lines.substr(0, lf)) + "\n";
    if (lf == std::string_view::npos) break;
    lines.remove_prefix(lf + 1);
    head.assign(column, ' ');
  }
  return s;
}

std::string option_lines(const std::vector<option_spec>& table) {
  std::string s;
  for (const option_spec& o : table) {
    std::string head = o.letter ? std::string("  -") + o.letter + ", " : std::string(6, ' ');
    head += "--" + std::string(o.name);
    if (!o.argument.empty()) head += " " + std::string(o.argument);
    s += in_column(head, with_limits(o, o.meaning), kMeaningColumn);
  }
  return s;
}

std::string command_help(const command_spec& c) {
  return "Usage: toothset " + std::string(c.usage) + "\n" + c.about + "\n\n" +
         option_lines(c.option_specs);
}

// The names of the commands, as a sentence lists them: "a, b and c".
std::string command_names() {
  const std::vector<command_spec>& table = command_table();
  std::string s;
  for (size_t i = 0; i < table.size(); ++i)
    s += (i == 0 ? "" : i + 1 == table.size() ? " and " : ", ") + std::string(table[i].name);
  return s;
}

std::string program_help() {
  std::string s = in_column(
      "Usage: toothset", "the classic run: asks for a ratio, writes TOOTHSET.OUT", kSummaryColumn);
  for (const command_spec& c : command_table())
    s += in_column("       toothset " + std::string(c.synopsis), c.summary, kSummaryColumn);
  for (const option_spec& o : option_table(command::help)) {
    const std::string head = "       toothset " +
                             (o.letter ? std::string("-") + o.letter + " | " : std::string()) +
                             "--" + std::string(o.name);
    s += in_column(head, o.meaning, kSummaryColumn);
  }
  return s + "\n'toothset COMMAND --help' lists the options of " + command_names() + ".\n";
}

}  // namespace

std::string help_text(std::optional<command> what) {
  if (what)
    if (what != command::help && what != command::version) return command_help(command_of(*what));
  return program_help();
}

}  // namespace frontend
