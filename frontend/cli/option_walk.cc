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

}  // namespace

problem walk_options(std::span<const std::string> args, size_t first,
                     std::span<const option_spec> table, const std::string& where,
                     const option_visitor& visit,
                     const std::function<problem(const std::string&)>& operand) {
  bool done = false;
  for (size_t i = first; i < args.size() && !done; ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      for (size_t j = i + 1; j < args.size(); ++j) {
        if (!operand) return "unexpected argument " + quoted(args[j]);
        if (problem p = operand(args[j])) return p;
      }
      return std::nullopt;
    }
    if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
      const size_t eq = a.find('=');
      const std::string name = a.substr(2, eq == std::string::npos ? eq : eq - 2);
      bool ambiguous = false;
      const option_spec* entry = find_long(table, name, ambiguous);
      if (ambiguous) return "ambiguous option " + quoted("--" + name) + where;
      if (!entry) return "unknown option " + quoted("--" + name) + where;
      const std::string canonical = "--" + std::string(entry->name);
      std::string value;
      if (!entry->argument.empty()) {
        if (eq != std::string::npos)
          value = a.substr(eq + 1);
        else if (i + 1 < args.size())
          value = args[++i];
        else
          return canonical + " needs a value";
      } else if (eq != std::string::npos) {
        return canonical + " " + quoted(a.substr(eq + 1)) + ": takes no value";
      }
      if (problem p = visit(*entry, value, done)) return p;
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      for (size_t j = 1; j < a.size() && !done; ++j) {
        const option_spec* entry = find_short(table, a[j]);
        if (!entry) return "unknown option " + quoted(std::string("-") + a[j]) + where;
        if (entry->argument.empty()) {
          if (problem p = visit(*entry, "", done)) return p;
          continue;
        }
        std::string value;
        if (j + 1 < a.size())
          value = a.substr(j + 1);
        else if (i + 1 < args.size())
          value = args[++i];
        else
          return "--" + std::string(entry->name) + " needs a value";
        if (problem p = visit(*entry, value, done)) return p;
        break;
      }
      continue;
    }
    if (!operand) return "unexpected argument " + quoted(a);
    if (problem p = operand(a)) return p;
  }
  return std::nullopt;
}

}  // namespace frontend
