#include "frontend/cli/help.h"

#include "frontend/cli/option_table.h"

namespace frontend {
namespace {

// Where an option's meaning starts in its help line.
constexpr size_t kMeaningColumn = 25;

std::string option_lines(command what) {
  std::string s;
  for (const option_spec& o : option_table(what)) {
    std::string head = o.letter ? std::string("  -") + o.letter + ", " : std::string(6, ' ');
    head += "--" + std::string(o.name);
    if (!o.argument.empty()) head += " " + std::string(o.argument);
    head.resize(std::max(head.size() + 1, kMeaningColumn), ' ');
    std::string_view meaning = o.meaning;
    for (;;) {
      const size_t lf = meaning.find('\n');
      s += head + std::string(meaning.substr(0, lf)) + "\n";
      if (lf == std::string_view::npos) break;
      meaning.remove_prefix(lf + 1);
      head.assign(kMeaningColumn, ' ');
    }
  }
  return s;
}

}  // namespace

std::string help_text(std::optional<command> what) {
  if (what == command::find)
    return "Usage: toothset find (-t PITCH | -r RATIO) [options]\n"
           "The best distinct trains of change gears for one target.\n"
           "\n" +
           option_lines(command::find);
  if (what == command::chart)
    return "Usage: toothset chart [-s LIST] [--threads LIST] [options]\n"
           "The best train for each thread of some series.\n"
           "\n" +
           option_lines(command::chart);
  if (what == command::fit)
    return "Usage: toothset fit TRAIN [options]\n"
           "Whether one arrangement of a train, such as 30:60-68:72 or 40-65-40 (a 1-pair\n"
           "train with its idler), fits on the lathe: each check, its ratio and the pitch it\n"
           "cuts. Exit status 0 when it fits, 3 when it does not.\n"
           "\n" +
           option_lines(command::fit);
  if (what == command::draw)
    return "Usage: toothset draw TRAIN [options]\n"
           "A picture of one arrangement of a train on the lathe, to scale, as SVG.\n"
           "\n" +
           option_lines(command::draw);
  if (what == command::buy)
    return "Usage: toothset buy (-s LIST | --threads LIST) [options]\n"
           "Which gear to buy, so that more threads of a chart come within the accuracy.\n"
           "\n" +
           option_lines(command::buy);
  return "Usage: toothset                 the classic run: asks for a ratio, writes TOOTHSET.OUT\n"
         "       toothset find [options]  the best distinct trains for one target\n"
         "       toothset chart [options] the best train for each thread of some series\n"
         "       toothset buy [options]   which gear to buy for more threads within\n"
         "       toothset fit TRAIN       whether a train fits on the lathe, check by check\n"
         "       toothset draw TRAIN      a picture of a train on the lathe, to scale (SVG)\n"
         "       toothset -h | --help     this help\n"
         "       toothset --version       the version\n"
         "\n"
         "'toothset COMMAND --help' lists the options of find, chart, buy, fit and draw.\n";
}

}  // namespace frontend
