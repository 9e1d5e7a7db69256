/*
 * Goes through the arguments from `first` on, matches them against an option table and hands each
 * option with its value to `visit`, and each other argument to `operand`. Values are passed on as
 * text; what they mean is left to the callbacks. The first failing status ends the walk and is
 * returned, with the earlier options already visited.
 */
#include "frontend/cli/option_walk.h"

namespace frontend {
namespace {

// The long option that `name` names: exactly, or as the unique prefix of
// one. Sets `ambiguous` when it is the prefix of several.
const option_spec* find_long(std::span<const option_spec> table, std::string_view name,
                             bool& ambiguous) {
  ambiguous = false;
  const option_spec* found = nullptr;
  for (const option_spec& s : table) {
    if (s.name == name) return &s;
    // Every name starts with the empty string, so an empty one, as in "--=x", must not count as a
    // prefix.
    if (!name.empty() && s.name.substr(0, name.size()) == name) {
      if (found) ambiguous = true;
      found = &s;
    }
  }
  return ambiguous ? nullptr : found;
}

const option_spec* find_short(std::span<const option_spec> table, char letter) {
  for (const option_spec& s : table)
    if (s.letter == letter) return &s;
  return nullptr;
}

// The usage error of an argument that is no option, when nothing takes one.
status unexpected(const std::string& argument) {
  return status::usage("unexpected argument " + quoted(argument));
}

}  // namespace

status walk_options(std::span<const std::string> args, size_t first,
                    std::span<const option_spec> table, const std::string& where,
                    const option_visitor& visit, const operand_visitor& operand, bool help_ends) {
  bool done = false;
  // Visits one option; with `help_ends`, a --help ends the walk.
  const auto visit_one = [&](const option_spec& entry, const std::string& value) {
    // Set before the visit, so that both loops below stop after a help option and later arguments
    // go unread.
    done = help_ends && entry.id == option_id::help;
    return visit(entry, value);
  };
  for (size_t i = first; i < args.size() && !done; ++i) {
    const std::string& a = args[i];
    // All arguments after a bare "--" are operands, even those that begin with a dash.
    if (a == "--") {
      for (size_t j = i + 1; j < args.size(); ++j) {
        if (!operand) return unexpected(args[j]);
        if (status s = operand(args[j]); !s.ok()) return s;
      }
      return status::done();
    }
    if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
      const size_t eq = a.find('=');
      // In "--pairs=3" the '=' is at 7, so 5 characters from 2 on give "pairs".
      const std::string name = a.substr(2, eq == std::string::npos ? eq : eq - 2);
      bool ambiguous = false;
      const option_spec* entry = find_long(table, name, ambiguous);
      if (ambiguous) return status::usage("ambiguous option " + quoted("--" + name) + where);
      if (!entry) return status::usage("unknown option " + quoted("--" + name) + where);
      const std::string canonical = "--" + std::string(entry->name);
      std::string value;
      // The next argument is taken as the value even if it starts with a dash, and ++i keeps it
      // from being read again. "--name=" gives an empty value, which the reader must judge.
      if (!entry->argument.empty()) {
        if (eq != std::string::npos)
          value = a.substr(eq + 1);
        else if (i + 1 < args.size())
          value = args[++i];
        else
          return status::usage(canonical + " needs a value");
      } else if (eq != std::string::npos) {
        return status::usage(canonical + " " + quoted(a.substr(eq + 1)) + ": takes no value");
      }
      if (status s = visit_one(*entry, value); !s.ok()) return s;
      continue;
    }
    // A lone "-" is too short for this and counts as an operand.
    if (a.size() > 1 && a[0] == '-') {
      for (size_t j = 1; j < a.size() && !done; ++j) {
        const option_spec* entry = find_short(table, a[j]);
        if (!entry)
          return status::usage("unknown option " + quoted(std::string("-") + a[j]) + where);
        if (entry->argument.empty()) {
          if (status s = visit_one(*entry, ""); !s.ok()) return s;
          continue;
        }
        std::string value;
        // Letters without a value can be joined, but one that takes a value uses up the rest of
        // the argument: "-p3" is the same as "-p 3". Hence the break below.
        if (j + 1 < a.size())
          value = a.substr(j + 1);
        else if (i + 1 < args.size())
          value = args[++i];
        else
          return status::usage("--" + std::string(entry->name) + " needs a value");
        if (status s = visit_one(*entry, value); !s.ok()) return s;
        break;
      }
      continue;
    }
    if (!operand) return unexpected(a);
    if (status s = operand(a); !s.ok()) return s;
  }
  return status::done();
}

}  // namespace frontend
