#include "frontend/cli/command_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "frontend/core/split_search.h"
#include "frontend/core/thread_series.h"

namespace frontend {
namespace {

enum class option_id {
  help,
  version,
  gears,
  leadscrew,
  fixed,
  pairs,
  accuracy,
  csv,
  thread,
  ratio,
  best,
  series,
  threads
};

struct option_entry {
  std::string_view name;  // the long name, without "--"
  char letter;            // the short name, or 0
  bool takes_value;
  option_id id;
};

constexpr option_entry kTopOptions[] = {
    {"help", 'h', false, option_id::help},
    {"version", 0, false, option_id::version},
};

constexpr option_entry kFindOptions[] = {
    {"help", 'h', false, option_id::help},
    {"gears", 'g', true, option_id::gears},
    {"leadscrew", 'l', true, option_id::leadscrew},
    {"fixed", 0, true, option_id::fixed},
    {"pairs", 'p', true, option_id::pairs},
    {"accuracy", 'a', true, option_id::accuracy},
    {"csv", 0, false, option_id::csv},
    {"thread", 't', true, option_id::thread},
    {"ratio", 'r', true, option_id::ratio},
    {"best", 'n', true, option_id::best},
};

constexpr option_entry kChartOptions[] = {
    {"help", 'h', false, option_id::help},
    {"gears", 'g', true, option_id::gears},
    {"leadscrew", 'l', true, option_id::leadscrew},
    {"fixed", 0, true, option_id::fixed},
    {"pairs", 'p', true, option_id::pairs},
    {"accuracy", 'a', true, option_id::accuracy},
    {"csv", 0, false, option_id::csv},
    {"series", 's', true, option_id::series},
    {"threads", 0, true, option_id::threads},
};

const char* const kPitchForms = "(such as 1.5mm, 20tpi, module1.5, dp16)";

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What reading an option found: nothing when all is well, else the error.
using problem = std::optional<std::string>;

std::string series_names() {
  std::string names;
  for (const thread_series& s : all_series()) {
    if (!names.empty()) names += ", ";
    names += s.name;
  }
  return names;
}

problem pitch_problem(std::string_view option, std::string_view text, pitch_error e) {
  const std::string head = "--" + std::string(option) + " " + quoted(text) + ": ";
  switch (e) {
    case pitch_error::none:
      return std::nullopt;
    case pitch_error::malformed:
      return head + "not a pitch " + kPitchForms;
    case pitch_error::no_unit:
      return head + "the pitch needs its unit " + kPitchForms;
    case pitch_error::not_positive:
      return head + "the pitch must be above 0";
    case pitch_error::not_finite:
      return head + "the pitch must be a finite number";
    case pitch_error::zero_divisor:
      return head + "a fraction over 0";
    case pitch_error::not_allowed:
      return head + "a leadscrew's pitch is in mm or tpi";
  }
  return head + "not a pitch";
}

problem number_problem(std::string_view option, std::string_view text, number_error e) {
  const std::string head = "--" + std::string(option) + " " + quoted(text) + ": ";
  switch (e) {
    case number_error::none:
      return std::nullopt;
    case number_error::malformed:
      return head + "not a ratio (a decimal such as 0.472441 or a fraction such as 127/60)";
    case number_error::not_positive:
      return head + "the ratio must be above 0";
    case number_error::not_finite:
      return head + "the ratio must be a finite number";
    case number_error::zero_divisor:
      return head + "a fraction over 0";
  }
  return head + "not a ratio";
}

// A whole number of decimal digits only; empty when it is none or too large.
std::optional<unsigned long> whole_number(std::string_view text) {
  unsigned long v = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Splits a comma-separated list.
std::vector<std::string_view> split_list(std::string_view list) {
  std::vector<std::string_view> items;
  for (;;) {
    const size_t comma = list.find(',');
    items.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return items;
}

problem apply(option_id id, std::string_view name, std::string_view value, options& o) {
  const std::string head = "--" + std::string(name) + " " + quoted(value) + ": ";
  switch (id) {
    case option_id::help:
    case option_id::version:
      return std::nullopt;
    case option_id::gears:
      if (value.empty()) return head + "the gear list needs a file name";
      o.gears = value;
      return std::nullopt;
    case option_id::leadscrew: {
      pitch_reading r = read_pitch(value, true);
      if (r.error != pitch_error::none) return pitch_problem(name, value, r.error);
      o.leadscrew = r.value;
      return std::nullopt;
    }
    case option_id::fixed: {
      number_reading r = read_number(value);
      if (r.error != number_error::none) return number_problem(name, value, r.error);
      o.fixed = r.value;
      return std::nullopt;
    }
    case option_id::ratio: {
      number_reading r = read_number(value);
      if (r.error != number_error::none) return number_problem(name, value, r.error);
      o.ratio = r.value;
      o.ratio_text = value;
      return std::nullopt;
    }
    case option_id::thread: {
      pitch_reading r = read_pitch(value);
      if (r.error != pitch_error::none) return pitch_problem(name, value, r.error);
      o.thread = r.value;
      o.thread_text = value;
      return std::nullopt;
    }
    case option_id::pairs: {
      auto v = whole_number(value);
      if (!v || *v < 1 || *v > 10) return head + "a train has 1 to 10 pairs";
      o.pairs = static_cast<int>(*v);
      return std::nullopt;
    }
    case option_id::best: {
      auto v = whole_number(value);
      if (v && *v < 1) return head + "N must be at least 1";
      if (v && *v > kMaxBestTrains) return head + "N is at most " + std::to_string(kMaxBestTrains);
      if (!v && !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos)
        return head + "N is too large";
      if (!v) return head + "N must be a whole number of at least 1";
      o.best = *v;
      return std::nullopt;
    }
    case option_id::accuracy: {
      std::string_view number = value;
      if (!number.empty() && number.back() == '%') number.remove_suffix(1);
      if (!number.empty() && number.front() == '-' &&
          read_number(number.substr(1)).error == number_error::none)
        return head + "the accuracy must not be negative";
      double v = 0.0;
      auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v,
                                       std::chars_format::fixed);
      if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
          number.front() == '-' || !std::isfinite(v))
        return head + "not an accuracy in percent (such as 0.1)";
      o.accuracy = v;
      return std::nullopt;
    }
    case option_id::csv:
      o.format = output_format::csv;
      return std::nullopt;
    case option_id::series: {
      o.series.clear();
      for (std::string_view item : split_list(value)) {
        if (!find_series(item))
          return "--" + std::string(name) + " " + quoted(item) + ": no such series (" +
                 series_names() + ")";
        o.series.emplace_back(item);
      }
      return std::nullopt;
    }
    case option_id::threads: {
      o.threads.clear();
      for (std::string_view item : split_list(value)) {
        pitch_reading r = read_pitch(item);
        if (r.error != pitch_error::none) return pitch_problem(name, item, r.error);
        o.threads.push_back({std::string(item), r.value});
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The long option that `name` names: exactly, or as the unique prefix of
// one. Sets `ambiguous` when it is the prefix of several.
const option_entry* find_long(std::span<const option_entry> table, std::string_view name,
                              bool& ambiguous) {
  ambiguous = false;
  const option_entry* found = nullptr;
  for (const option_entry& s : table) {
    if (s.name == name) return &s;
    if (!name.empty() && s.name.substr(0, name.size()) == name) {
      if (found) ambiguous = true;
      found = &s;
    }
  }
  return ambiguous ? nullptr : found;
}

const option_entry* find_short(std::span<const option_entry> table, char letter) {
  for (const option_entry& s : table)
    if (s.letter == letter) return &s;
  return nullptr;
}

struct option_hit {
  const option_entry* entry = nullptr;
  std::string value;
};

// Walks `args` from `first` by the options `table`, calling `on_option` for
// each option found. Returns the first problem.
// `on_option` may set `done` to end the walk there (at a --help).
template <typename F>
problem walk(std::span<const std::string> args, size_t first, std::span<const option_entry> table,
             const std::string& where, const bool& done, F on_option) {
  for (size_t i = first; i < args.size() && !done; ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      if (i + 1 < args.size()) return "unexpected argument " + quoted(args[i + 1]);
      return std::nullopt;
    }
    if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
      const size_t eq = a.find('=');
      const std::string name = a.substr(2, eq == std::string::npos ? eq : eq - 2);
      bool ambiguous = false;
      const option_entry* entry = find_long(table, name, ambiguous);
      if (ambiguous) return "ambiguous option " + quoted("--" + name) + where;
      if (!entry) return "unknown option " + quoted("--" + name) + where;
      const std::string canonical = "--" + std::string(entry->name);
      std::string value;
      if (entry->takes_value) {
        if (eq != std::string::npos)
          value = a.substr(eq + 1);
        else if (i + 1 < args.size())
          value = args[++i];
        else
          return canonical + " needs a value";
      } else if (eq != std::string::npos) {
        return canonical + " " + quoted(a.substr(eq + 1)) + ": takes no value";
      }
      if (problem p = on_option(*entry, value)) return p;
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      for (size_t j = 1; j < a.size() && !done; ++j) {
        const option_entry* entry = find_short(table, a[j]);
        if (!entry) return "unknown option " + quoted(std::string("-") + a[j]) + where;
        if (!entry->takes_value) {
          if (problem p = on_option(*entry, "")) return p;
          continue;
        }
        std::string value;
        if (j + 1 < a.size())
          value = a.substr(j + 1);
        else if (i + 1 < args.size())
          value = args[++i];
        else
          return "--" + std::string(entry->name) + " needs a value";
        if (problem p = on_option(*entry, value)) return p;
        break;
      }
      continue;
    }
    return "unexpected argument " + quoted(a);
  }
  return std::nullopt;
}

}  // namespace

parse_outcome parse_command_line(std::span<const std::string> args) {
  parse_outcome out;
  options& o = out.value;
  if (args.empty()) {
    o.what = command::help;
    return out;
  }
  const std::string& first = args[0];
  if (first == "find" || first == "chart") {
    const command cmd = first == "find" ? command::find : command::chart;
    const std::span<const option_entry> table = cmd == command::find
                                                    ? std::span<const option_entry>(kFindOptions)
                                                    : std::span<const option_entry>(kChartOptions);
    o.what = cmd;
    bool help = false;
    problem p = walk(args, 1, table, " for " + first, help,
                     [&](const option_entry& entry, const std::string& value) -> problem {
                       if (entry.id == option_id::help) {
                         help = true;
                         return std::nullopt;
                       }
                       return apply(entry.id, entry.name, value, o);
                     });
    if (help && !p) {
      options h;
      h.what = command::help;
      h.help_for = cmd;
      out.value = h;
      return out;
    }
    if (!p && cmd == command::find) {
      if (o.thread && o.ratio)
        p = "--ratio " + quoted(o.ratio_text) + ": give --thread or --ratio, not both";
      else if (!o.thread && !o.ratio)
        p = "find needs a target: --thread PITCH or --ratio R";
    }
    if (!p && cmd == command::chart && o.series.empty() && o.threads.empty())
      p = "chart needs --series LIST or --threads LIST";
    if (p) {
      out.error = "toothset: " + *p;
      out.hint = "Try 'toothset " + first + " --help'.";
    }
    return out;
  }
  if (first.size() > 1 && first[0] == '-') {
    std::optional<option_id> top;
    const bool done = false;
    problem p = walk(args.subspan(0, 1), 0, kTopOptions, "", done,
                     [&](const option_entry& entry, const std::string&) -> problem {
                       if (!top) top = entry.id;
                       return std::nullopt;
                     });
    if (!p && top) {
      o.what = *top == option_id::version ? command::version : command::help;
      return out;
    }
    out.error = "toothset: " + (p ? *p : "unknown option " + quoted(first));
  } else {
    out.error = "toothset: unknown command " + quoted(first);
  }
  out.hint = "Try 'toothset --help'.";
  return out;
}

std::string help_text(std::optional<command> what) {
  const std::string common =
      "  -g, --gears FILE       the gear list (default TOOTHSET.DAT)\n"
      "  -l, --leadscrew PITCH  the leadscrew: 8tpi, 3mm (default: a \"leadscrew:\"\n"
      "                         line before STARTOFDATA in the gear list)\n"
      "      --fixed RATIO      fixed gearing between spindle and change gears,\n"
      "                         0.5 or 20/40 (default 1, or a \"fixed:\" line)\n"
      "  -p, --pairs K          trains of at most K pairs, 1 to 10 (default 2)\n";
  if (what == command::find) {
    return "Usage: toothset find (-t PITCH | -r RATIO) [options]\n"
           "The best distinct trains of change gears for one target.\n"
           "\n"
           "  -t, --thread PITCH     the thread to cut: 1.5mm, 20tpi, module1.5, dp16\n"
           "  -r, --ratio R          the ratio itself: 0.472441 or 127/60\n"
           "  -n, --best N           show the best N trains (default 10, at most 100000)\n"
           "  -a, --accuracy PERCENT show only trains within PERCENT of the target\n" +
           common +
           "      --csv              CSV instead of the table\n"
           "  -h, --help             this help\n";
  }
  if (what == command::chart) {
    return "Usage: toothset chart (-s LIST | --threads LIST) [options]\n"
           "The best train for each thread of some series.\n"
           "\n"
           "  -s, --series LIST      series, comma-separated, of\n"
           "                         " +
           series_names() +
           "\n"
           "      --threads LIST     own pitches, comma-separated: 0.5mm,0.75mm,20tpi\n"
           "  -a, --accuracy PERCENT the fewest pairs within PERCENT (default 0.1)\n" +
           common +
           "      --csv              CSV instead of the table\n"
           "  -h, --help             this help\n";
  }
  return "Usage: toothset                 the classic run: asks for a ratio, writes TOOTHSET.OUT\n"
         "       toothset find [options]  the best distinct trains for one target\n"
         "       toothset chart [options] the best train for each thread of some series\n"
         "       toothset -h | --help     this help\n"
         "       toothset --version       the version\n"
         "\n"
         "'toothset find --help' and 'toothset chart --help' list their options.\n";
}

}  // namespace frontend
