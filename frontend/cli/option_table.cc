/*
 * Builds the table of options that a command accepts, with the help words, default, limits and
 * reader of each. A command's builder lists its own options and then adds the shared ones through
 * add_profile and add_common; option_table picks the builder, and help and version get the
 * program's own table. The limits stand once, in the entry: the readers test values against them
 * and with_limits writes them into texts, so a changed limit reaches both. The tables are made
 * anew on each call, since some of their texts are put together from constants and from the list
 * of series.
 */
#include "frontend/cli/option_table.h"

#include <charconv>

#include "common/limits.h"
#include "frontend/cli/option_readers.h"
#include "frontend/commands/chart_command.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/stock/gear_buy.h"
#include "frontend/core/threads/thread_series.h"
#include "util/decimal.h"

namespace frontend {
namespace {

// The most starts a thread may have.
constexpr long kMaxStarts = 100;

// Whether the option `id` takes one value, given once: a file, the gears
// or a title, which a second one could only contradict.
bool given_once(option_id id) {
  // --thread and --ratio are not named here although they too are given once: their readers refuse
  // the second one themselves and quote the first. --series and --threads add up instead.
  return id == option_id::profile || id == option_id::output || id == option_id::title ||
         id == option_id::teeth;
}

// An entry of a table; `default_value`, `min` and `max` as option_spec
// says.
option_spec entry(std::string_view name, char letter, std::string_view argument,
                  std::string meaning, option_id id, option_reader read = nullptr,
                  std::string default_value = {}, long min = 0, long max = 0) {
  // A letter of 0 stands for no short form, and an empty argument for a switch without a value.
  // Help and version leave `read` null, so code that runs a table must tell them by their id
  // before it calls a reader.
  option_spec s;
  s.name = name;
  s.letter = letter;
  s.argument = argument;
  s.meaning = std::move(meaning);
  s.id = id;
  s.read = read;
  s.default_value = std::move(default_value);
  s.min = min;
  s.max = max;
  // Derived from the id, so the options that several builders share keep the same rule in each
  // table.
  s.once = given_once(id);
  return s;
}

// `value` as the shortest decimal that reads back as it ("0.1").
std::string shortest(double value) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough. If the conversion
  // fails, the range is empty and so is the text.
  char buffer[32];
  const auto [end, ec] = util::decimal_to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// The series a chart shows when told none, as a list would name them
// ("metric-coarse,unc").
std::string default_series() {
  std::string s;
  // Joined with a comma and no blank, the form in which read_series splits a list, so the text
  // from the help can be typed back as it stands.
  for (std::string_view name : kDefaultChartSeries) s += (s.empty() ? "" : ",") + std::string(name);
  return s;
}

// find, fit, draw and dial share this entry. Only the words differ, so --thread is spelled and
// read alike in each.
option_spec thread_option(std::string meaning) {
  return entry("thread", 't', "PITCH", std::move(meaning), option_id::thread, read_thread_option);
}

// The same limits and default for find, fit, draw and dial: 1 to kMaxStarts, and 1 when not given.
option_spec starts_option(std::string meaning) {
  return entry("starts", 0, "N", std::move(meaning), option_id::starts, read_starts, "1", 1,
               kMaxStarts);
}

// chart and buy pass true and show kChartAccuracy as their default; find passes false and shows
// none. No limits are set, as read_accuracy itself refuses negative numbers.
option_spec accuracy_option(std::string meaning, bool chart_default) {
  return entry("accuracy", 'a', "PERCENT", std::move(meaning), option_id::accuracy, read_accuracy,
               chart_default ? shortest(kChartAccuracy) : std::string());
}

// chart and draw share this; the default is told in words in `meaning`, not in the entry's
// default_value.
option_spec output_option(std::string meaning) {
  return entry("output", 'o', "FILE", std::move(meaning), option_id::output, read_output);
}

// The options of the lathe's profile.
void add_profile(std::vector<option_spec>& t, bool fit) {
  t.push_back(entry("profile", 0, "FILE",
                    "the lathe's profile lines (module:, centres:, ...)\n"
                    "from FILE, over those of the gear list; where no\n"
                    "FILE is there, a shipped one (see toothset profiles)",
                    option_id::profile, read_profile));
  // Asked for by find, chart and buy, which look for trains and can drop those that do not fit.
  // fit, draw, dial and solve pass false.
  if (fit)
    t.push_back(
        entry("fit", 0, "", "only trains that fit on the lathe's banjo", option_id::fit, read_fit));
}

// The options that the commands share, after their own.
void add_common(std::vector<option_spec>& t, bool pairs = true, bool csv = true) {
  // The default name stands in the entry and {default} in the text stands for it, so the name is
  // written once.
  t.push_back(entry("gears", 'g', "FILE", "the gear list (default {default})", option_id::gears,
                    read_gears, "TOOTHSET.DAT"));
  t.push_back(entry("teeth", 0, "LIST",
                    "the gears themselves, in place of a gear list:\n"
                    "20,20,30,35 or 2x20,30,35",
                    option_id::teeth, read_teeth));
  t.push_back(entry("lenient", 0, "",
                    "leave out gear lines that cannot be read, with a\n"
                    "warning, where they would refuse the gear list",
                    option_id::lenient, read_lenient));
  // The default depends on the gear list, so it is described in words and default_value stays
  // empty. The same holds for --fixed below.
  t.push_back(entry("leadscrew", 'l', "PITCH",
                    "the leadscrew: 8tpi, 3mm (default: a \"leadscrew:\"\n"
                    "line before STARTOFDATA in the gear list)",
                    option_id::leadscrew, read_leadscrew));
  t.push_back(entry("fixed", 0, "RATIO",
                    "fixed gearing between spindle and change gears,\n"
                    "0.5 or 20/40 (default 1, or a \"fixed:\" line)",
                    option_id::fixed, read_fixed));
  // Limits a search for trains, so find, chart and buy offer it; fit, draw, dial and solve pass
  // false.
  if (pairs)
    t.push_back(entry("pairs", 'p', "K",
                      "trains of at most K pairs, {min} to {max} (default {default})",
                      option_id::pairs, read_pairs, "2", 1, common::kMaxPairs));
  // draw alone passes false, since its output is a picture.
  if (csv) t.push_back(entry("csv", 0, "", "CSV instead of the table", option_id::csv, read_csv));
  // Added here for the commands that use add_common; the profiles table and the program's table
  // list their own.
  t.push_back(entry("help", 'h', "", "this help", option_id::help));
}

// --left, for a command whose trains cut `what`.
option_spec left_option(std::string meaning) {
  return entry("left", 0, "", std::move(meaning), option_id::left, read_left);
}

std::vector<option_spec> find_options() {
  std::vector<option_spec> t;
  t.push_back(
      thread_option("the thread to cut: 1.5mm (or 1,5mm), 20tpi, module1.5,\n"
                    "dp16, or a size: M6, M10x1.25, 1/4-20, \"1/4 UNC\", 2BA;\n"
                    "\"M8 LH\" or \"1/2-13 UNC-LH\" for a left-hand one"));
  t.push_back(left_option("the thread is left-hand: the leadscrew turns the\nother way"));
  t.push_back(
      starts_option("the thread has N starts: the target is its lead,\n"
                    "N pitches (default {default})"));
  // The number of digits comes from the constant that the readers' error also prints, so help and
  // error agree.
  t.push_back(entry("ratio", 'r', "R",
                    "the ratio itself: 0.472441 or 127/60, exact up to\n" +
                        std::to_string(kMaxSignificantDigits) + " significant digits",
                    option_id::ratio, read_ratio));
  // The entry keeps its limits as long, hence the cast. read_best turns a larger N away rather
  // than cutting it down to the limit.
  t.push_back(entry("best", 'n', "N", "show the best N trains (default {default}, at most {max})",
                    option_id::best, read_best, "10", 1, static_cast<long>(kMaxBestTrains)));
  t.push_back(accuracy_option("show only trains within PERCENT of the target", false));
  add_profile(t, true);
  add_common(t);
  return t;
}

std::vector<option_spec> chart_options() {
  std::vector<option_spec> t;
  // The names come from the series table, so a series added there shows up in this help by itself.
  // There is no default_value, as the default holds only when --threads is missing too, and the
  // text says so.
  t.push_back(entry("series", 's', "LIST",
                    "series, comma-separated, in any case, of\n" + series_names() +
                        "\n(default, with no --threads: " + default_series() +
                        ";\n"
                        "given again, the lists add up)",
                    option_id::series, read_series));
  t.push_back(entry("threads", 0, "LIST",
                    "own threads, comma-separated: 0.5mm,0.75mm,20tpi,M6\n"
                    "(the comma parts the list: no decimal comma here;\n"
                    "given again, the lists add up)",
                    option_id::threads, read_threads));
  // Needs `true`: the text contains {default}, which would come out empty without the entry's
  // default.
  t.push_back(accuracy_option("the fewest pairs within PERCENT (default {default})", true));
  t.push_back(
      left_option("every thread is left-hand (an own thread may say\n\"M8 LH\" for itself)"));
  t.push_back(entry("wide", 0, "", "every column: ratio, drivers, driven, cuts; a row\nper thread",
                    option_id::wide, read_wide));
  t.push_back(entry("html", 0, "", "a page to print: the tables and each train drawn",
                    option_id::html, read_html));
  // Listed in the table without a tie to --html; check_title enforces it once all options are
  // read.
  t.push_back(entry("title", 0, "TEXT",
                    "the page's title (default: the gear list's first\nline of text)",
                    option_id::title, read_title));
  t.push_back(output_option("write the chart to FILE (default: standard output)"));
  add_profile(t, true);
  add_common(t);
  return t;
}

// fit, draw and solve share this, so the position is taken the same way in each.
option_spec levers_option() {
  return entry("levers", 0, "POS",
               "a gearbox lathe's lever position the train is set\n"
               "at, as the plate names it: \"Q-X A-C\"",
               option_id::levers, read_levers);
}

std::vector<option_spec> fit_options() {
  std::vector<option_spec> t;
  t.push_back(thread_option(
      "the thread the train is for, to show its error\n(as find takes it: 1.5mm, M6)"));
  t.push_back(
      left_option("the thread is left-hand: say whether the train turns\nthe leadscrew that way"));
  t.push_back(starts_option("the thread has N starts (default {default})"));
  t.push_back(levers_option());
  add_profile(t, false);
  // No --pairs, because this command is handed its train and has none to search for.
  add_common(t, false, true);
  return t;
}

std::vector<option_spec> draw_options() {
  std::vector<option_spec> t;
  t.push_back(
      thread_option("the thread the train is for, for the title\n(as find takes it: 1.5mm, M6)"));
  t.push_back(starts_option("the thread has N starts (default {default})"));
  t.push_back(levers_option());
  t.push_back(output_option("write the picture to FILE (default: standard output)"));
  add_profile(t, false);
  // Neither --pairs nor --csv: the train is given and the result is a picture. --left is not
  // offered here either, unlike for fit.
  add_common(t, false, false);
  return t;
}

std::vector<option_spec> buy_options() {
  std::vector<option_spec> t;
  t.push_back(entry("series", 's', "LIST",
                    "series, comma-separated, of\n" + series_names() +
                        "\n(default, with no --threads: " + default_series() + ")",
                    option_id::series, read_series));
  t.push_back(entry("threads", 0, "LIST", "own pitches, comma-separated: 0.5mm,0.75mm,20tpi",
                    option_id::threads, read_threads));
  t.push_back(accuracy_option("the fewest pairs within PERCENT (default {default})", true));
  t.push_back(
      left_option("every thread is left-hand (an own thread may say\n\"M8 LH\" for itself)"));
  // The default is put together as FROM-TO, the form read_candidates takes, and that reader shows
  // it again as the example in its error. The limits bound both ends of the range.
  t.push_back(entry(
      "candidates", 0, "FROM-TO", "the tooth counts to try, {min} to {max} (default {default})",
      option_id::candidates, read_candidates,
      std::to_string(kDefaultCandidatesFrom) + "-" + std::to_string(kDefaultCandidatesTo), 1,
      common::kMaxCandidateTeeth));
  // The help and the reader's error both present min and max as the two choices, so raising
  // kMaxBuyCount calls for a change to both texts.
  t.push_back(entry("count", 0, "N", "buy {min} gear or {max} at once (default {default})",
                    option_id::count, read_count, std::to_string(kDefaultBuyCount), 1,
                    kMaxBuyCount));
  // The same reader and limits as for find, but with 5 as the default in place of 10.
  t.push_back(entry("best", 'n', "N", "show the best N candidates (default {default})",
                    option_id::best, read_best, "5", 1, static_cast<long>(kMaxBestTrains)));
  add_profile(t, true);
  add_common(t);
  return t;
}

std::vector<option_spec> dial_options() {
  std::vector<option_spec> t;
  // The list of default series is shown here, as it is used only when --thread, --series and
  // --threads are all missing.
  t.push_back(
      thread_option("one thread, shown first: 1.5mm, 20tpi, M6, \"1/4 UNC\"\n"
                    "(with none, nor --series or --threads: " +
                    default_series() + ")"));
  t.push_back(
      starts_option("the thread has N starts: the dial serves its lead\n(default {default})"));
  t.push_back(
      entry("series", 's', "LIST",
            "series, comma-separated, of\n" + series_names() + "\n(given again, the lists add up)",
            option_id::series, read_series));
  t.push_back(entry("threads", 0, "LIST", "own threads, comma-separated: 0.5mm,0.75mm,20tpi,M6",
                    option_id::threads, read_threads));
  add_profile(t, false);
  // No --pairs and, above, no --accuracy or --fit.
  add_common(t, false, true);
  return t;
}

std::vector<option_spec> solve_options() {
  std::vector<option_spec> t;
  // A name and id of its own keep the thread that was cut apart from the target of --thread. The
  // entry shows no default, and check_solve insists on the option.
  t.push_back(entry("cut", 0, "PITCH", "the thread the train cut (as find takes it: 8tpi,\n1.5mm)",
                    option_id::cut, read_cut));
  t.push_back(levers_option());
  add_profile(t, false);
  add_common(t, false, true);
  return t;
}

std::vector<option_spec> profiles_options() {
  // Does without add_common, so --gears and the other shared options are unknown to this command.
  return {entry("help", 'h', "", "this help", option_id::help)};
}

std::vector<option_spec> program_options() {
  // Both entries have no reader and are told by their id.
  return {entry("help", 'h', "", "this help", option_id::help),
          entry("version", 0, "", "the version", option_id::version)};
}

}  // namespace

// Fills {default}, {min} and {max} from the entry and copies other text as it is. With min 1 and
// max 4, "{min} to {max} pairs" first yields "1", then " to 4", and the rest " pairs" is added
// after the loop.
std::string with_limits(const option_spec& spec, std::string_view text) {
  std::string s;
  for (;;) {
    const std::size_t open = text.find('{');
    // Searching from `open` skips a stray "}" before it. When there is no "{", the search starts
    // at npos and finds nothing, so the loop ends.
    const std::size_t close = text.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    const std::string_view key = text.substr(open + 1, close - open - 1);
    s += text.substr(0, open);
    // A key that is none of the three is copied with its braces, so such text shows up unchanged
    // instead of vanishing.
    if (key == "default")
      s += spec.default_value;
    else if (key == "min")
      s += std::to_string(spec.min);
    else if (key == "max")
      s += std::to_string(spec.max);
    else
      s += text.substr(open, close - open + 1);
    // Goes on behind the closing brace, so what was filled in is not searched again, even if a
    // default held braces itself.
    text.remove_prefix(close + 1);
  }
  return s + std::string(text);
}

// Returns a new table by value, so a pointer or reference to an entry lasts only as long as the
// caller keeps the vector.
std::vector<option_spec> option_table(command what) {
  switch (what) {
    case command::find:
      return find_options();
    case command::chart:
      return chart_options();
    case command::fit:
      return fit_options();
    case command::draw:
      return draw_options();
    case command::buy:
      return buy_options();
    case command::profiles:
      return profiles_options();
    case command::dial:
      return dial_options();
    case command::solve:
      return solve_options();
    case command::help:
    case command::version:
      break;
  }
  // Serves help and version, which break out of the switch. With no default label there, a
  // compiler can warn when a new command has no table; until it has one, it would get this one.
  return program_options();
}

}  // namespace frontend
