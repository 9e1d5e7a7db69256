/*
 * Fills the command table with one row per command and answers lookups into it. A row pairs a
 * check function, which returns the first failed status, with a run function, which hands the
 * options and the settled job to the command's own code. Each run function passes that result
 * through output_of, so that reports of different types reach the caller as one command_output.
 * The rows are built at the first lookup and shared from then on; lookups hand out pointers and
 * references into them, not copies.
 */
#include "frontend/cli/command_table.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "frontend/cli/exit_status.h"
#include "frontend/cli/option_readers.h"
#include "frontend/commands/buy_command.h"
#include "frontend/commands/chart_command.h"
#include "frontend/commands/dial_command.h"
#include "frontend/commands/find_command.h"
#include "frontend/commands/fit_command.h"
#include "frontend/commands/profiles_command.h"
#include "frontend/commands/solve_command.h"

namespace frontend {
namespace {

// A command's outcome as the table hands it on: its report in `format`,
// or the status it failed with.
template <class Report>
outcome<command_output> output_of(command_outcome<Report> r, output_format format,
                                  failure ends_as = failure::none) {
  // On failure only the status goes on: the report, its format and `ends_as` are dropped, so
  // `ends_as` matters only for a command that succeeded.
  if (!r.result.ok()) return std::move(r.result);
  return command_output{report(std::move(r.value)), format, ends_as};
}

// The search functions and the progress callback come from the context; commands that search
// nothing, such as fit and dial, leave that parameter unnamed.
outcome<command_output> find_run(const options& o, const job& j, const command_context& c) {
  return output_of(run_find(o, j, c.search, c.progress), o.format);
}

outcome<command_output> chart_run(const options& o, const job& j, const command_context& c) {
  return output_of(run_chart(o, j, c.search, c.progress), o.format);
}

outcome<command_output> buy_run(const options& o, const job& j, const command_context& c) {
  return output_of(run_buy(o, j, c.search, c.progress), o.format);
}

outcome<command_output> fit_run(const options& o, const job& j, const command_context&) {
  // The profile is optional here: a job without one passes a null pointer, where draw_run needs
  // one.
  command_outcome<fit_report> r = run_fit(o, j, j.profile ? &*j.profile : nullptr);
  // Without the banjo nothing was checked to fail: what it cuts is told.
  const bool fits = !r.value.banjo || r.value.layout.fits;
  // `fits` has to be worked out before this line, since the move empties `r`. A train that does
  // not fit is still a success with a report to write; only `ends_as` carries the verdict, which
  // the front end turns into the exit status after writing.
  return output_of(std::move(r), o.format, fits ? failure::none : failure::does_not_fit);
}

// draw: the same train placed, as a picture.
outcome<command_output> draw_run(const options& o, const job& j, const command_context&) {
  // The profile is dereferenced without a test, so the job must hold one. The format is SVG
  // whatever `o.format` says, and `ends_as` stays failure::none: a picture of a train that does
  // not fit ends as a success.
  return output_of(run_fit(o, j, &*j.profile), output_format::svg);
}

outcome<command_output> dial_run(const options& o, const job& j, const command_context&) {
  return output_of(run_dial(o, j), o.format);
}

// Nothing is taken from the options or the job, so the list comes as text whatever format was
// asked for.
outcome<command_output> profiles_run(const options&, const job&, const command_context&) {
  return output_of(run_profiles(), output_format::text);
}

// The target is checked before the common options, so when both are wrong the error told is the
// target's. The other checks here begin with check_common.
status find_check(const options& o, bool gears_given) {
  if (status s = check_find_target(o); !s.ok()) return s;
  return check_common(o, gears_given);
}

status chart_check(const options& o, bool gears_given) {
  if (status s = check_common(o, gears_given); !s.ok()) return s;
  return check_title(o);
}

status buy_check(const options& o, bool gears_given) { return check_common(o, gears_given); }

status fit_check(const options& o, bool gears_given) {
  if (status s = check_common(o, gears_given); !s.ok()) return s;
  return check_train(o, "fit");
}

// There is nothing to check, but the row still needs a function, as its pointer would otherwise be
// null.
status profiles_check(const options&, bool) { return status::done(); }

status dial_check(const options& o, bool gears_given) { return check_common(o, gears_given); }

outcome<command_output> solve_run(const options& o, const job& j, const command_context&) {
  return output_of(run_solve(o, j), o.format);
}

status solve_check(const options& o, bool gears_given) {
  if (status s = check_common(o, gears_given); !s.ok()) return s;
  return check_solve(o);
}

status draw_check(const options& o, bool gears_given) {
  if (status s = check_common(o, gears_given); !s.ok()) return s;
  return check_train(o, "draw");
}

// Each row is filled by position, so its values must follow the order of the fields in
// command_spec, and a field added in the middle shifts all that come after it. The command given
// to option_table must be the row's own id. Flags left off the end of the inner braces keep the
// defaults of job_request. The order of the rows is the order of the program's help.
std::vector<command_spec> make_table() {
  std::vector<command_spec> t;
  t.push_back({command::find,
               "find",
               "find [options]",
               "the best distinct trains for one target",
               "find (-t PITCH | -r RATIO) [options]",
               "The best distinct trains of change gears for one target.",
               false,
               option_table(command::find),
               find_check,
               {"find", false, false, true},
               find_run});
  t.push_back({command::chart,
               "chart",
               "chart [options]",
               "the best train for each thread of some series",
               "chart [-s LIST] [--threads LIST] [options]",
               "The best train for each thread of some series.",
               false,
               option_table(command::chart),
               chart_check,
               {"chart", false, true, true},
               chart_run});
  t.push_back({command::buy,
               "buy",
               "buy [options]",
               "which gear to buy for more threads within",
               "buy [-s LIST] [--threads LIST] [options]",
               "Which gear to buy, so that more threads of a chart come within the accuracy.",
               false,
               option_table(command::buy),
               buy_check,
               {"buy", false, true, true},
               buy_run});
  // The numbers in the help text come from exit_status, so they stay those the program really ends
  // with: 0 when the train fits, 3 when it does not. Text put together at run time like this is
  // why `about` is a std::string while the other texts are views of literals.
  t.push_back({command::fit,
               "fit",
               "fit TRAIN",
               "whether a train fits on the lathe, check by check",
               "fit TRAIN [options]",
               "Whether one arrangement of a train fits on the lathe: each check, its ratio and\n"
               "the pitch it cuts. A train is written in the order its gears go on, a colon\n"
               "between two gears that mesh, a hyphen between two on one stud: 30:60-68:72,\n"
               "20:40:80 (20 driving 80 through an idler 40), 56:60:40-24:48. Exit status " +
                   std::to_string(exit_status(failure::none)) + " when it fits, " +
                   std::to_string(exit_status(failure::does_not_fit)) + " when it does not.",
               true,
               option_table(command::fit),
               fit_check,
               {"fit", true, false, true, false, false, true},
               fit_run});
  t.push_back({command::draw,
               "draw",
               "draw TRAIN",
               "a picture of a train on the lathe, to scale (SVG)",
               "draw TRAIN [options]",
               "A picture of one arrangement of a train on the lathe, to scale, as SVG.",
               true,
               option_table(command::draw),
               draw_check,
               {"draw", true, false, true},
               draw_run});
  t.push_back({command::dial,
               "dial",
               "dial [options]",
               "which marks of the thread dial to close the half nut on",
               "dial [-t PITCH] [-s LIST] [--threads LIST] [options]",
               "For each thread, where the half nut may close: anywhere, on which marks of the\n"
               "lathe's thread dial (a profile line such as \"thread-dial: 16 teeth 8 marks\"),\n"
               "or not at all, the half nut kept closed.",
               false,
               option_table(command::dial),
               dial_check,
               {"dial", false, true, true, true, true},
               dial_run});
  t.push_back({command::solve,
               "solve",
               "solve TRAIN",
               "the leadscrew's pitch or a box's ratio from one known setting",
               "solve TRAIN --cut PITCH [--levers POS] [options]",
               "From one known setting, a train (at a gearbox's lever position) and the\n"
               "thread it cut: the leadscrew's pitch, or the box's ratio at that position.",
               true,
               option_table(command::solve),
               solve_check,
               {"solve", false, false, true, false},
               solve_run});
  t.push_back({command::profiles,
               "profiles",
               "profiles",
               "the lathe profiles that come with the program",
               "profiles",
               "The lathe profiles that come with the program, each by its name and its first\n"
               "line. --profile NAME reads one where no file NAME is there (\"mini-lathe\" or\n"
               "\"mini-lathe.profile\"); the figures are one machine's: measure your own.",
               false,
               option_table(command::profiles),
               profiles_check,
               {"profiles", false, false, false},
               profiles_run});
  return t;
}

}  // namespace

// The table is built once, on the first call, even when threads race to it, and is const
// afterwards. Its rows therefore never move, and a pointer or reference to one stays good while
// the program runs.
const std::vector<command_spec>& command_table() {
  static const std::vector<command_spec> table = make_table();
  return table;
}

// The name must match exactly, case included: "find" gets its row, while "fin", "Find" and an
// empty name get nullptr.
const command_spec* command_named(std::string_view name) {
  for (const command_spec& c : command_table())
    if (c.name == name) return &c;
  return nullptr;
}

// Callers must deal with help and version first, as run_front_end and help_text do, because
// neither has a row and asking for one throws. A command added to the enum without a row in
// make_table throws here too.
const command_spec& command_of(command id) {
  for (const command_spec& c : command_table())
    if (c.id == id) return c;
  throw std::logic_error("command_of: no such command in the table");
}

}  // namespace frontend
