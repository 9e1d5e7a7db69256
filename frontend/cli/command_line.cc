#include "frontend/cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "common/limits.h"
#include "frontend/cli/option_walk.h"
#include "frontend/commands/buy_command.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/stock/gear_file.h"
#include "frontend/core/threads/thread_series.h"

namespace frontend {
namespace {

const char* const kPitchForms = "(such as 1.5mm, 20tpi, module1.5, dp16)";
// A leadscrew takes lengths alone.
const char* const kLeadscrewForms = "(such as 3mm, 8tpi)";

problem pitch_problem(std::string_view option, std::string_view text, pitch_error e,
                      bool lengths_only = false) {
  const std::string head = "--" + std::string(option) + " " + quoted(text) + ": ";
  const char* const forms = lengths_only ? kLeadscrewForms : kPitchForms;
  switch (e) {
    case pitch_error::none:
      return std::nullopt;
    case pitch_error::malformed:
      return head + "not a pitch " + forms;
    case pitch_error::no_unit:
      return head + "the pitch needs its unit " + forms;
    case pitch_error::not_positive:
      return head + "the pitch must be above 0";
    case pitch_error::not_finite:
      return head + "the pitch must be a finite number";
    case pitch_error::zero_divisor:
      return head + "a fraction over 0";
    case pitch_error::not_allowed:
      return head + "a leadscrew's pitch is in mm or tpi";
    case pitch_error::out_of_range:
      return head + "the pitch is out of range";
    case pitch_error::too_long:
      return head + "more than " + std::to_string(kMaxSignificantDigits) + " significant digits";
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
    case number_error::out_of_range:
      return head + "the ratio is out of range";
    case number_error::too_long:
      return head + "more than " + std::to_string(kMaxSignificantDigits) + " significant digits";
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

// A single number or thread may be written with a decimal comma, "1,5mm";
// in a list the comma parts the items.
std::string with_decimal_point(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// The thread `text` (as given: `shown`), or why it is none.
problem read_thread_into(std::string_view option, std::string_view shown, std::string_view text,
                         thread_reading& out) {
  out = read_thread(text);
  if (out.error == pitch_error::none) return std::nullopt;
  if (out.nearest.empty()) return pitch_problem(option, shown, out.error);
  std::string near = out.nearest[0];
  if (out.nearest.size() > 1)
    near = "are " + near + " and " + out.nearest[1];
  else
    near = "is " + near;
  return "--" + std::string(option) + " " + quoted(shown) + ": no such thread; the nearest " + near;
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
      o.gears_given = true;
      return std::nullopt;
    case option_id::teeth: {
      teeth_list t = read_teeth_list(value);
      if (t.bad_item)
        return "--" + std::string(name) + " " + quoted(*t.bad_item) +
               ": not a tooth count from 1 to " + std::to_string(common::kMaxTeeth) +
               " (two gears of 20: 2x20)";
      if (t.too_many)
        return "--" + std::string(name) + ": more than " +
               std::to_string(common::kMaxFrontEndGears) + " gears";
      o.teeth = std::move(t.teeth);
      return std::nullopt;
    }
    case option_id::lenient:
      o.lenient = true;
      return std::nullopt;
    case option_id::leadscrew: {
      pitch_reading r = read_pitch(value, true);
      if (r.error != pitch_error::none) return pitch_problem(name, value, r.error, true);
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
      if (o.ratio)
        return head + "the ratio is given twice, also as --ratio " + quoted(o.ratio_text);
      number_reading r = read_number(with_decimal_point(value));
      if (r.error != number_error::none) return number_problem(name, value, r.error);
      o.ratio = r.value;
      o.ratio_text = value;
      return std::nullopt;
    }
    case option_id::thread: {
      if (o.thread)
        return head + "the thread is given twice, also as --thread " + quoted(o.thread_text);
      thread_reading r;
      if (problem p = read_thread_into(name, value, with_decimal_point(value), r)) return p;
      o.thread = r.value;
      o.thread_text = value;
      o.thread_name = r.name;
      return std::nullopt;
    }
    case option_id::starts: {
      auto v = whole_number(value);
      if (!v || *v < 1 || *v > static_cast<unsigned long>(kMaxStarts))
        return head + "a thread has 1 to " + std::to_string(kMaxStarts) + " starts";
      o.starts = static_cast<int>(*v);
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
      if (o.format == output_format::html)
        return std::string("--csv: give --csv or --html, not both");
      o.format = output_format::csv;
      return std::nullopt;
    case option_id::series: {
      // Each --series adds its series to those before; one named twice is
      // charted once.
      for (std::string_view item : split_list(value)) {
        const thread_series* s = find_series(item);
        if (!s)
          return "--" + std::string(name) + " " + quoted(item) + ": no such series (" +
                 series_names() + ")";
        if (std::find(o.series.begin(), o.series.end(), s->name) == o.series.end())
          o.series.emplace_back(s->name);
      }
      return std::nullopt;
    }
    case option_id::threads: {
      // Each --threads adds its threads to those before.
      for (std::string_view item : split_list(value)) {
        thread_reading r;
        if (problem p = read_thread_into(name, item, item, r)) return p;
        o.threads.push_back({std::string(item), r.value});
      }
      return std::nullopt;
    }
    case option_id::profile:
      if (value.empty()) return head + "the profile needs a file name";
      o.profile_file = value;
      return std::nullopt;
    case option_id::fit:
      o.fit = true;
      return std::nullopt;
    case option_id::wide:
      o.wide = true;
      return std::nullopt;
    case option_id::html:
      if (o.format == output_format::csv)
        return std::string("--html: give --csv or --html, not both");
      o.format = output_format::html;
      return std::nullopt;
    case option_id::title:
      o.title = value;
      return std::nullopt;
    case option_id::candidates: {
      const std::size_t dash = value.find('-');
      const auto from = whole_number(value.substr(0, dash));
      const auto to =
          dash == std::string_view::npos ? std::nullopt : whole_number(value.substr(dash + 1));
      if (!from || !to) return head + "not a range of tooth counts such as 18-130";
      if (*from < 1 || *to > static_cast<unsigned long>(common::kMaxCandidateTeeth))
        return head + "tooth counts are 1 to " + std::to_string(common::kMaxCandidateTeeth);
      if (*from > *to) return head + "FROM is above TO";
      o.buy_from = static_cast<int>(*from);
      o.buy_to = static_cast<int>(*to);
      return std::nullopt;
    }
    case option_id::count: {
      auto v = whole_number(value);
      if (!v || *v < 1 || *v > 2) return head + "buy 1 gear or 2";
      o.buy_count = static_cast<int>(*v);
      return std::nullopt;
    }
    case option_id::output:
      if (value.empty()) return head + "the output needs a file name";
      o.output_file = value;
      return std::nullopt;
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
  const std::optional<command> named = first == "find"    ? std::optional(command::find)
                                       : first == "chart" ? std::optional(command::chart)
                                       : first == "fit"   ? std::optional(command::fit)
                                       : first == "draw"  ? std::optional(command::draw)
                                       : first == "buy"   ? std::optional(command::buy)
                                                          : std::nullopt;
  if (named) {
    const command cmd = *named;
    const bool takes_train = cmd == command::fit || cmd == command::draw;
    const std::vector<option_spec> table = option_table(cmd);
    o.what = cmd;
    if (cmd == command::buy) o.best = kBuyBest;
    bool help = false;
    problem p = walk_options(
        args, 1, table, " for " + first,
        [&](const option_spec& entry, const std::string& value, bool& done) -> problem {
          if (entry.id == option_id::help) {
            help = done = true;
            return std::nullopt;
          }
          return apply(entry.id, entry.name, value, o);
        },
        [&](const std::string& operand) -> problem {
          if (!takes_train || !o.train_text.empty())
            return "unexpected argument " + quoted(operand);
          if (operand.empty()) return std::string("an empty train");
          o.train_text = operand;
          return std::nullopt;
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
    if (!p && o.starts > 1 && !o.thread)
      p = "--starts " + quoted(std::to_string(o.starts)) + ": starts are a thread's: give --thread";
    if (!p && o.teeth && o.gears_given) p = "--teeth: give --teeth or --gears, not both";
    if (!p && cmd == command::buy && o.series.empty() && o.threads.empty())
      p = "buy needs --series LIST or --threads LIST";
    if (!p && takes_train && o.train_text.empty()) p = first + " needs a train such as 30:60-68:72";
    if (p) {
      out.error = "toothset: " + *p;
      out.hint = "Try 'toothset " + first + " --help'.";
    }
    return out;
  }
  if (first.size() > 1 && first[0] == '-') {
    std::optional<option_id> top;
    const std::vector<option_spec> table = option_table(command::help);
    problem p = walk_options(args.subspan(0, 1), 0, table, "",
                             [&](const option_spec& entry, const std::string&, bool&) -> problem {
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

}  // namespace frontend
