/*
 * Turns the text given for an option into a value in `options`, or into a usage error that names
 * the option. Single values are stored once they have passed their checks; the list readers append
 * item by item, so a list that fails midway leaves its earlier items behind. Readers also share
 * state: --left and a thread's "LH" set the same flag, --csv and --html the same format, and a
 * stored ratio or thread reveals a repeat. The check_ functions compare fields that several
 * options fill, so they must run after reading, when the order of the options no longer matters.
 */
#include "frontend/cli/option_readers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/limits.h"
#include "frontend/core/stock/gear_file.h"
#include "frontend/core/threads/pitch.h"
#include "frontend/core/threads/thread_hand.h"
#include "frontend/core/threads/thread_series.h"
#include "util/decimal.h"
#include "util/text.h"

namespace frontend {
namespace {

using util::quoted;

const char* const kPitchForms = "(such as 1.5mm, 20tpi, module1.5, dp16)";
// A leadscrew takes lengths alone.
const char* const kLeadscrewForms = "(such as 3mm, 8tpi)";

// "--name \"value\": ", the head of an error about one value.
std::string head_of(std::string_view name, std::string_view value) {
  return "--" + std::string(name) + " " + quoted(value) + ": ";
}

// The readers pass the value as typed, not the copy with its comma changed or its blanks trimmed,
// so the message shows what the user wrote.
status usage_of(std::string_view name, std::string_view value, std::string_view what) {
  return status::usage(head_of(name, value) + std::string(what));
}

// Gives an empty text for pitch_error::none. `lengths_only` changes just the examples, so that a
// leadscrew's error does not suggest module or dp forms.
std::string pitch_problem(pitch_error e, bool lengths_only) {
  const char* const forms = lengths_only ? kLeadscrewForms : kPitchForms;
  switch (e) {
    case pitch_error::none:
      return {};
    case pitch_error::malformed:
      return std::string("not a pitch ") + forms;
    case pitch_error::no_unit:
      return std::string("the pitch needs its unit ") + forms;
    case pitch_error::not_positive:
      return "the pitch must be above 0";
    case pitch_error::not_finite:
      return "the pitch must be a finite number";
    case pitch_error::zero_divisor:
      return "a fraction over 0";
    case pitch_error::not_allowed:
      return "a leadscrew's pitch is in mm or tpi";
    case pitch_error::out_of_range:
      return "the pitch is out of range";
    // The number comes from the constant, so the message follows when the limit changes.
    case pitch_error::too_long:
      return "more than " + std::to_string(kMaxSignificantDigits) + " significant digits";
  }
  // Reached by a value that no case names. With no default label above, a compiler can warn when a
  // new pitch_error lacks its text.
  return "not a pitch";
}

// Serves --ratio and --fixed alike, as both take a ratio; the option's name in front tells the two
// apart. Built like pitch_problem, with an empty text for none.
std::string number_problem(number_error e) {
  switch (e) {
    case number_error::none:
      return {};
    case number_error::malformed:
      return "not a ratio (a decimal such as 0.472441 or a fraction such as 127/60)";
    case number_error::not_positive:
      return "the ratio must be above 0";
    case number_error::not_finite:
      return "the ratio must be a finite number";
    case number_error::zero_divisor:
      return "a fraction over 0";
    case number_error::out_of_range:
      return "the ratio is out of range";
    case number_error::too_long:
      return "more than " + std::to_string(kMaxSignificantDigits) + " significant digits";
  }
  return "not a ratio";
}

// A whole number of decimal digits only; empty when it is none or too large.
std::optional<unsigned long> whole_number(std::string_view text) {
  unsigned long v = 0;
  // Digits alone pass, so "+5", " 5" and "5.0" are refused, while leading zeros are fine: "007"
  // reads as 7.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // After the digit check, what can still fail here is a number too large for unsigned long. The
  // empty result looks the same as for bad text, so read_best looks at the digits again to tell
  // them apart.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// A whole number within the limits of `spec`; empty when it is none.
std::optional<int> whole_within(const option_spec& spec, std::string_view text) {
  const std::optional<unsigned long> v = whole_number(text);
  // Both limits are inclusive and compared as unsigned, so the entry's min and max must not be
  // negative: a negative one would turn into a huge number. The max must also fit an int for the
  // cast below. With limits 1 and 100, "100" passes while "0" and "101" do not.
  if (!v || *v < static_cast<unsigned long>(spec.min) || *v > static_cast<unsigned long>(spec.max))
    return std::nullopt;
  return static_cast<int>(*v);
}

// A single number or thread may be written with a decimal comma, "1,5mm";
// in a list the comma parts the items.
std::string with_decimal_point(std::string_view text) {
  // Works on a copy, so the typed text stays as it was for messages. Each comma is changed, not
  // just the first: "1,5mm" becomes "1.5mm", and "1,2,3" becomes "1.2.3", which is left to the
  // reading that follows to judge.
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// The thread `text` (as given: `shown`), or why it is none.
outcome<thread_reading> thread_of(std::string_view option, std::string_view shown,
                                  std::string_view text) {
  // On failure the most telling hint wins: first a named thread given with another pitch, then a
  // size that lacks its series, then the nearest threads, and last the plain pitch error. Changing
  // the order would hide a precise hint behind a vaguer one.
  thread_reading r = read_thread(text);
  if (r.error == pitch_error::none) return r;
  if (!r.series_thread.empty())
    return usage_of(option, shown,
                    r.series_thread + " is " + describe(r.series_pitch) +
                        "; another pitch is given without the series, as " + r.name);
  if (!r.series_forms.empty()) {
    std::string forms;
    // Puts the separator before each form but the first, so two forms A and B read "A, B".
    for (const std::string& f : r.series_forms) forms += (forms.empty() ? "" : ", ") + f;
    return usage_of(option, shown,
                    "a size without its series: give it as a chart names it (" + forms +
                        "), or a pitch with its unit " + kPitchForms);
  }
  // `false` asks for the full set of examples, since a thread may be given as module or dp too.
  if (r.nearest.empty()) return usage_of(option, shown, pitch_problem(r.error, false));
  // Names two neighbours at most: one gives "is A", two or more give "are A and B".
  std::string near = r.nearest[0];
  if (r.nearest.size() > 1)
    near = "are " + near + " and " + r.nearest[1];
  else
    near = "is " + near;
  return usage_of(option, shown, "no such thread; the nearest " + near);
}

// Splits a comma-separated list.
std::vector<std::string_view> split_list(std::string_view list) {
  // The items are views into `list`, so the text behind it must outlive them. Empty items are
  // kept: "a,,b" gives "a", "" and "b", and an empty list gives one empty item, which the caller
  // then has to judge.
  std::vector<std::string_view> items;
  for (;;) {
    const size_t comma = list.find(',');
    // Without a comma the length is npos and substr takes the rest, so the last item is stored
    // before the loop ends.
    items.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return items;
}

// A file name, not empty; `what` names the file in the error.
status read_file_name(const option_spec& spec, std::string_view value, std::string_view what,
                      std::string& name) {
  // Checks the text alone, not whether such a file exists. `name` is left unchanged on an error.
  if (value.empty()) return usage_of(spec.name, value, std::string(what) + " needs a file name");
  name = value;
  return status::done();
}

}  // namespace

status read_gears(const option_spec& spec, std::string_view value, options& o) {
  return read_file_name(spec, value, "the gear list", o.gears);
}

status read_teeth(const option_spec& spec, std::string_view value, options& o) {
  // An error of the list is passed on as it comes, without the head that usage_of would add.
  outcome<gear_file> teeth = read_teeth_list(value, "--" + std::string(spec.name));
  if (!teeth) return teeth.error();
  o.teeth = std::move(teeth->teeth);
  // Teeth and compounds come from the same reading and are replaced together, so they stay
  // matched.
  o.teeth_compounds = std::move(teeth->compounds);
  return status::done();
}

status read_lenient(const option_spec&, std::string_view, options& o) {
  o.lenient = true;
  return status::done();
}

status read_leadscrew(const option_spec& spec, std::string_view value, options& o) {
  // `true` limits the reading to lengths, and the same `true` in pitch_problem picks the matching
  // examples. The value goes in as typed: a decimal comma is not changed here, unlike for
  // --thread.
  const pitch_reading r = read_pitch(value, true);
  if (r.error != pitch_error::none) return usage_of(spec.name, value, pitch_problem(r.error, true));
  o.leadscrew = r.value;
  return status::done();
}

status read_fixed(const option_spec& spec, std::string_view value, options& o) {
  // Read as typed too, without the change of comma that --ratio makes.
  const number_reading r = read_number(value);
  if (r.error != number_error::none) return usage_of(spec.name, value, number_problem(r.error));
  o.fixed = r.value;
  return status::done();
}

status read_ratio(const option_spec& spec, std::string_view value, options& o) {
  // A stored ratio doubles as the sign that --ratio was given. The second one is refused rather
  // than replacing the first, and the message quotes both.
  if (o.ratio)
    return usage_of(spec.name, value,
                    "the ratio is given twice, also as --ratio " + quoted(o.ratio_text));
  const number_reading r = read_number(with_decimal_point(value));
  if (r.error != number_error::none) return usage_of(spec.name, value, number_problem(r.error));
  o.ratio = r.value;
  // Kept as typed for the messages here and in check_find_target.
  o.ratio_text = value;
  return status::done();
}

status read_thread_option(const option_spec& spec, std::string_view value, options& o) {
  if (o.thread)
    return usage_of(spec.name, value,
                    "the thread is given twice, also as --thread " + quoted(o.thread_text));
  // The hand is split off first, so the thread reading sees the size alone; `value` still goes
  // along for the error.
  const handed_text hand = split_hand(value);
  const outcome<thread_reading> r = thread_of(spec.name, value, with_decimal_point(hand.text));
  if (!r) return r.error();
  o.thread = r->value;
  o.thread_text = value;
  o.thread_name = r->name;
  // The flag is set to true here and not cleared for a thread without a hand, so --left counts
  // whether it stands before or after --thread. Where the reading has no name, the typed size
  // serves: "1,5mm" then gives "1,5mm LH".
  if (hand.left) {
    o.left = true;
    o.thread_name = (r->name.empty() ? std::string(hand.text) : r->name) + " LH";
  }
  return status::done();
}

status read_starts(const option_spec& spec, std::string_view value, options& o) {
  const std::optional<int> v = whole_within(spec, value);
  // Bad text and a number out of range share this message, with the limits filled in from the
  // entry: with 1 and 100 it says "a thread has 1 to 100 starts".
  if (!v)
    return usage_of(spec.name, value, with_limits(spec, "a thread has {min} to {max} starts"));
  o.starts = *v;
  return status::done();
}

status read_pairs(const option_spec& spec, std::string_view value, options& o) {
  const std::optional<int> v = whole_within(spec, value);
  if (!v) return usage_of(spec.name, value, with_limits(spec, "a train has {min} to {max} pairs"));
  o.pairs = *v;
  return status::done();
}

status read_best(const option_spec& spec, std::string_view value, options& o) {
  // Uses whole_number rather than whole_within so that each kind of mistake gets its own message:
  // with a min of 1, "0" is told the least N, a number above max the largest, and "abc" that a
  // whole number is needed.
  const std::optional<unsigned long> v = whole_number(value);
  if (v && *v < static_cast<unsigned long>(spec.min))
    return usage_of(spec.name, value, with_limits(spec, "N must be at least {min}"));
  if (v && *v > static_cast<unsigned long>(spec.max))
    return usage_of(spec.name, value, with_limits(spec, "N is at most {max}"));
  // Digits alone without a value mean that the number overflowed; this must come before the
  // general message below, which would wrongly call it no whole number.
  if (!v && !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos)
    return usage_of(spec.name, value, "N is too large");
  if (!v)
    return usage_of(spec.name, value,
                    with_limits(spec, "N must be a whole number of at least {min}"));
  o.best = *v;
  return status::done();
}

status read_accuracy(const option_spec& spec, std::string_view value, options& o) {
  std::string_view number = value;
  // Takes off one sign at most, so "0.1%" reads as 0.1 and "0.1%%" is refused below for its
  // leftover.
  if (!number.empty() && number.back() == '%') number.remove_suffix(1);
  // Gives a well-formed negative number such as "-0.1" its own message; "-abc" goes on to the
  // general one.
  if (!number.empty() && number.front() == '-' &&
      read_number(number.substr(1)).error == number_error::none)
    return usage_of(spec.name, value, "the accuracy must not be negative");
  double v = 0.0;
  // The fixed format takes no exponent: "1e-3" stops at the "e", and the check that the whole text
  // was used then refuses it.
  auto [end, ec] = util::decimal_from_chars(number.data(), number.data() + number.size(), v,
                                            std::chars_format::fixed);
  // Also catches a leading minus that got past the test above, as in "-0", and values such as
  // infinity. A plain 0 is accepted.
  if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
      number.front() == '-' || !std::isfinite(v))
    return usage_of(spec.name, value, "not an accuracy in percent (such as 0.1)");
  o.accuracy = v;
  return status::done();
}

status read_csv(const option_spec&, std::string_view, options& o) {
  // The format itself records which option came first. As read_html makes the mirrored test, the
  // clash is found in either order, while --csv given twice does no harm.
  if (o.format == output_format::html)
    return status::usage("--csv: give --csv or --html, not both");
  o.format = output_format::csv;
  return status::done();
}

status read_html(const option_spec&, std::string_view, options& o) {
  if (o.format == output_format::csv)
    return status::usage("--html: give --csv or --html, not both");
  o.format = output_format::html;
  return status::done();
}

status read_series(const option_spec& spec, std::string_view value, options& o) {
  // Each --series adds its series to those before; one named twice is
  // charted once.
  for (std::string_view item : split_list(value)) {
    const thread_series* s = find_series(item);
    if (!s) return usage_of(spec.name, item, "no such series (" + series_names() + ")");
    // Compares the table's own name, not the typed item, so two spellings that find the same
    // series count as one. The series stay in the order of their first mention.
    if (std::find(o.series.begin(), o.series.end(), s->name) == o.series.end())
      o.series.emplace_back(s->name);
  }
  return status::done();
}

status read_threads(const option_spec& spec, std::string_view value, options& o) {
  // Each --threads adds its threads to those before.
  for (std::string_view item : split_list(value)) {
    const handed_text hand = split_hand(item);
    // No decimal comma is changed here, since the commas have already parted the list.
    const outcome<thread_reading> r = thread_of(spec.name, item, hand.text);
    if (!r) return r.error();
    // Each thread carries its own hand, so "M6,M8 LH" marks just the second and leaves o.left
    // alone. Repeats are kept, unlike with --series.
    o.threads.push_back({std::string(item), r->value, hand.left});
  }
  return status::done();
}

status read_profile(const option_spec& spec, std::string_view value, options& o) {
  // Read into a local first, so profile_file changes only when the name is accepted.
  std::string name;
  if (status s = read_file_name(spec, value, "the profile", name); !s.ok()) return s;
  o.profile_file = name;
  return status::done();
}

status read_left(const option_spec&, std::string_view, options& o) {
  o.left = true;
  return status::done();
}

status read_fit(const option_spec&, std::string_view, options& o) {
  o.fit = true;
  return status::done();
}

status read_wide(const option_spec&, std::string_view, options& o) {
  o.wide = true;
  return status::done();
}

status read_title(const option_spec&, std::string_view value, options& o) {
  // Takes whatever text is given, even an empty one; whether a title fits the chosen format is
  // left to check_title, as --html may still follow.
  o.title = value;
  return status::done();
}

status read_candidates(const option_spec& spec, std::string_view value, options& o) {
  // Blanks around the dash as people write a range, "18 - 130".
  const std::size_t dash = value.find('-');
  const auto from = whole_number(util::trim(value.substr(0, dash)));
  const auto to = dash == std::string_view::npos ? std::nullopt
                                                 : whole_number(util::trim(value.substr(dash + 1)));
  if (!from || !to)
    return usage_of(spec.name, value,
                    with_limits(spec, "not a range of tooth counts such as {default}"));
  // Testing FROM against min and TO against max is enough: the next check keeps FROM at most TO,
  // so both then lie within the limits and fit an int. Equal ends pass, as in "40-40", a range of
  // one count.
  if (*from < static_cast<unsigned long>(spec.min) || *to > static_cast<unsigned long>(spec.max))
    return usage_of(spec.name, value, with_limits(spec, "tooth counts are {min} to {max}"));
  if (*from > *to) return usage_of(spec.name, value, "FROM is above TO");
  o.buy_from = static_cast<int>(*from);
  o.buy_to = static_cast<int>(*to);
  return status::done();
}

status read_count(const option_spec& spec, std::string_view value, options& o) {
  const std::optional<int> v = whole_within(spec, value);
  // The wording offers the two limits as the choices, which fits a range of two neighbouring
  // numbers; a wider range needs other words.
  if (!v) return usage_of(spec.name, value, with_limits(spec, "buy {min} gear or {max}"));
  o.buy_count = *v;
  return status::done();
}

status read_output(const option_spec& spec, std::string_view value, options& o) {
  std::string name;
  if (status s = read_file_name(spec, value, "the output", name); !s.ok()) return s;
  // For "-" output_file is simply left as it was. A file of that very name can still be reached as
  // "./-".
  if (name != kStandardOutputName) o.output_file = name;
  return status::done();
}

status check_common(const options& o, bool gears_given) {
  // Looks at the number, not at whether the option was given, so "--starts 1" passes without a
  // thread.
  if (o.starts > 1 && !o.thread)
    return usage_of("starts", std::to_string(o.starts), "starts are a thread's: give --thread");
  // Needs `gears_given` because the gear list has a default name, so the name alone cannot tell
  // whether --gears was typed.
  if (o.teeth && gears_given) return status::usage("--teeth: give --teeth or --gears, not both");
  return status::done();
}

status check_title(const options& o) {
  // Made after reading, so --title may stand before --html.
  if (o.title && o.format != output_format::html)
    return usage_of("title", *o.title, "the title is a page's: give --html");
  return status::done();
}

status check_find_target(const options& o) {
  // Together the two tests leave exactly one target. The texts of both options are set apart from
  // their values, so the error can quote the ratio as typed.
  if (o.thread && o.ratio)
    return usage_of("ratio", o.ratio_text, "give --thread or --ratio, not both");
  if (!o.thread && !o.ratio)
    return status::usage("find needs a target: --thread PITCH or --ratio R");
  return status::done();
}

status read_levers(const option_spec& spec, std::string_view value, options& o) {
  // Refuses blanks alone. Blanks around the position are dropped and those inside kept: " Q-X A-C
  // " is stored as "Q-X A-C".
  if (util::trim(value).empty())
    return usage_of(spec.name, value,
                    "a lever position as the plate names it, such as \"Q-X A-C\"");
  o.levers = std::string(util::trim(value));
  return status::done();
}

status read_cut(const option_spec& spec, std::string_view value, options& o) {
  // Takes a decimal comma like --thread, but hands over the whole value without splitting off a
  // hand, and leaves o.left alone.
  const outcome<thread_reading> r = thread_of(spec.name, value, with_decimal_point(value));
  if (!r) return r.error();
  o.cut = r->value;
  o.cut_text = value;
  return status::done();
}

status check_solve(const options& o) {
  // The train is checked first, so when both are missing the message is about the train.
  if (status s = check_train(o, "solve"); !s.ok()) return s;
  if (!o.cut) return status::usage("solve needs --cut PITCH, the thread the train cut");
  return status::done();
}

status check_train(const options& o, std::string_view command) {
  // An empty text counts as no train. The form of the train is not examined here.
  if (o.train_text.empty())
    return status::usage(std::string(command) + " needs a train such as 30:60-68:72");
  return status::done();
}

}  // namespace frontend
