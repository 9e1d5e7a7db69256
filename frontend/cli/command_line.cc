/*
 * Turns the arguments into an options value or a usage error. The first argument picks the path: a
 * command's name leads to that command's parser, a leading dash to the program's own options. A
 * command's options start from its table's defaults, are overwritten as the walk meets typed ones,
 * and face the command's own check last.
 */
#include "frontend/cli/command_line.h"

#include <map>
#include <optional>
#include <vector>

#include "frontend/cli/command_table.h"
#include "frontend/cli/option_table.h"
#include "frontend/cli/option_walk.h"
#include "util/text.h"

namespace frontend {
namespace {

using util::quoted;

// The options of `spec` when the command line gives none.
outcome<options> defaults_of(const command_spec& spec) {
  options o;
  o.what = spec.id;
  // Defaults pass through the same readers as typed values; an entry with an empty default leaves
  // `o` as constructed.
  for (const option_spec& entry : spec.option_specs)
    if (!entry.default_value.empty())
      if (status s = entry.read(entry, entry.default_value, o); !s.ok()) return s;
  return o;
}

// The train of fit and draw: one argument, not empty.
status read_train(const command_spec& spec, const std::string& operand, options& o) {
  // A non-empty `train_text` also marks that a train was already taken, which works because an
  // empty operand is refused below.
  if (!spec.takes_train || !o.train_text.empty())
    return status::usage("unexpected argument " + quoted(operand));
  if (operand.empty()) return status::usage("an empty train");
  o.train_text = operand;
  return status::done();
}

// The error of the option `entry` given a second time, as `value`, after
// `first`.
std::string given_twice(const option_spec& entry, const std::string& value,
                        const std::string& first) {
  const std::string name = "--" + std::string(entry.name);
  return name + " " + quoted(value) + ": given twice, also as " + name + " " + quoted(first);
}

// The options of the command `spec`, from its arguments (after its name).
outcome<options> parse_command(const command_spec& spec, std::span<const std::string> args) {
  outcome<options> read = defaults_of(spec);
  if (!read) return read;
  options& o = *read;
  bool help = false;
  bool gears_given = false;
  std::map<option_id, std::string> given;  // the options given once, with their values
  const status walked = walk_options(
      args, 1, spec.option_specs, " for " + std::string(spec.name),
      [&](const option_spec& entry, const std::string& value) {
        // Help is only noted here, so an error the walk returns still comes before it.
        help = help || entry.id == option_id::help;
        gears_given = gears_given || entry.id == option_id::gears;
        // A failed emplace keeps the stored value, so for 3 and then 5 the message names 5 first
        // and 3 as the earlier one. Defaults never enter this map.
        if (entry.once && !given.emplace(entry.id, value).second)
          return status::usage(given_twice(entry, value, given[entry.id]));
        return entry.read ? entry.read(entry, value, o) : status::done();
      },
      [&](const std::string& operand) { return read_train(spec, operand, o); }, true);
  if (!walked.ok()) return walked;
  // Answered before the check, so help works on a line the check would refuse; a fresh value drops
  // everything read so far.
  if (help) {
    options h;
    h.what = command::help;
    h.help_for = spec.id;
    return h;
  }
  if (status s = spec.check(o, gears_given); !s.ok()) return s;
  o.gears_given = gears_given;
  return read;
}

// The program's own options: --help or --version, alone.
outcome<options> parse_program_option(std::span<const std::string> args) {
  std::optional<option_id> top;
  const std::vector<option_spec> table = option_table(command::help);
  const status walked = walk_options(args.subspan(0, 1), 0, table, "",
                                     [&](const option_spec& entry, const std::string&) {
                                       if (!top) top = entry.id;
                                       return status::done();
                                     });
  if (!walked.ok()) return walked;
  // The walk can succeed without meeting an option, and `top` must hold one before it is read
  // below.
  if (!top) return status::usage("unknown option " + quoted(args[0]));
  options o;
  o.what = *top == option_id::version ? command::version : command::help;
  return o;
}

}  // namespace

outcome<options> parse_command_line(std::span<const std::string> args) {
  if (args.empty()) return options{};
  if (const command_spec* spec = command_named(args[0])) return parse_command(*spec, args);
  // A lone "-" is too short to count as an option and ends as an unknown command.
  if (args[0].size() > 1 && args[0][0] == '-') return parse_program_option(args);
  return status::usage("unknown command " + quoted(args[0]));
}

std::string usage_hint(std::span<const std::string> args) {
  const command_spec* spec = args.empty() ? nullptr : command_named(args[0]);
  return spec ? "Try 'toothset " + std::string(spec->name) + " --help'." : "Try 'toothset --help'.";
}

}  // namespace frontend
