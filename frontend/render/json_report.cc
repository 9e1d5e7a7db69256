// The reports as JSON: the rows typed, each cell as the table writes it
// (rounded as the table rounds it), for a program that lays them out
// itself, such as the web page.
#include "frontend/core/lathe/turning.h"
#include "frontend/core/lathe/written_train.h"
#include "frontend/render/check_text.h"
#include "frontend/render/dial_text.h"
#include "frontend/render/render.h"
#include "frontend/render/train_text.h"
#include "frontend/render/turn_text.h"
#include "util/text.h"

namespace frontend {
namespace {

// Turns a finished report into the text of one JSON object followed by a line feed, with one
// json_report overload per kind of report. The text is built bottom up: str quotes, strings and
// array join, object names the members. Nothing parses the result, so whatever goes into array or
// object must already be JSON. An empty std::string means "no value" to object, which drops that
// member, whereas str of an empty text is a quoted pair and stays. The overloads only read the
// report and share no state beyond these helpers.
std::string str(std::string_view s) { return util::json_string(s); }

// An object of the members given as name, value pairs, each value already
// JSON.
std::string object(std::initializer_list<std::pair<std::string_view, std::string>> members) {
  std::string out = "{";
  // Members come out in the order given. The test below is on the JSON text, not on what it means:
  // "false", "0", "[]" and a quoted empty string all have characters and are kept, so a caller
  // passes a bare "" to leave a member out.
  for (const auto& [name, value] : members) {
    if (value.empty()) continue;  // a member left out
    // The opening brace makes the size 1, so a size above 1 means a member has been written and a
    // comma is due. Counting loop turns instead would put a stray comma after a dropped first
    // member.
    out += (out.size() > 1 ? "," : "") + str(name) + ":" + value;
  }
  return out + "}";
}

// Joins values that are already JSON, so numbers and nested objects go in as they are. Unlike
// object it drops nothing: an empty element would leave two commas side by side. No values give
// "[]", which object then keeps.
std::string array(const std::vector<std::string>& values) {
  std::string out = "[";
  for (const std::string& v : values) out += (out.size() > 1 ? "," : "") + v;
  return out + "]";
}

std::string boolean(bool b) { return b ? "true" : "false"; }

// The quoting counterpart of array, for plain texts: {"M6", "M8"} becomes ["M6","M8"].
std::string strings(const std::vector<std::string>& values) {
  std::vector<std::string> quoted;
  for (const std::string& v : values) quoted.push_back(str(v));
  return array(quoted);
}

// [[label, value], ...]: the lines of a report's setting.
std::string setting_lines(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::vector<std::string> out;
  // A line without a value is dropped here, so callers may push their lines without testing each
  // text first. The label alone never keeps a line.
  for (const auto& [label, value] : lines)
    if (!value.empty()) out.push_back(strings({label, value}));
  return array(out);
}

// True only for an exact 1/1. A value known just as a decimal is not taken for one, however near
// it lies, and exact_value is looked at only once exact holds.
bool is_one(const quantity& q) { return q.exact && q.exact_value == fraction{1, 1}; }

// The setting's lines every search shares: the leadscrew, the fixed
// gearing, the gears and the gear cover.
std::vector<std::pair<std::string, std::string>> common_setting(const report_setting& s) {
  std::vector<std::pair<std::string, std::string>> lines;
  if (s.leadscrew) lines.push_back({"leadscrew", describe(*s.leadscrew)});
  // A fixed gearing of exactly 1 changes no ratio, so its line is left out; an inexact one is
  // shown even when close to 1.
  if (!is_one(s.fixed)) lines.push_back({"fixed", amount_text(s.fixed)});
  // The cover, bore and gearbox lines below go in untested, because setting_lines drops those
  // whose text is empty.
  lines.push_back({"gears", std::to_string(s.gears) + ", " + trains_of(s.max_pairs, s.fit)});
  lines.push_back({"cover", cover_text(s)});
  lines.push_back({"bore", bore_text(s)});
  lines.push_back({"gearbox", box_text(s)});
  return lines;
}

// The gears of `l` as they go on, each its position, its teeth and its
// shaft: [["A", "45", "the axle"], ["idler", "65", "stud 1"], ...].
std::string positions(const train_layout& l) {
  std::vector<std::string> out;
  for (const mounted_gear& g : l.gears) {
    // The position is a single character whose case matters: 'I' and 'J' are idlers, 'i' and 'j'
    // idle gears, the second of each kind numbered. Other letters, such as A to F, are written as
    // they stand.
    const std::string name = g.position == 'I'   ? "idler"
                             : g.position == 'J' ? "idler 2"
                             : g.position == 'i' ? "idle"
                             : g.position == 'j' ? "idle 2"
                                                 : std::string(1, g.position);
    out.push_back(strings({name, std::to_string(g.teeth), shaft_text(g.shaft)}));
  }
  return array(out);
}

// Which way the leadscrew turns for the axle's way: each mesh turns it
// back.
std::string turns(const train_arrangement& a) {
  // An even count of meshes cancels out. A 45 to B 55 and C 50 to D 65 are two meshes, so the
  // leadscrew follows the spindle; an idler put into one of them makes three and turns it against.
  return str(meshes_of(a) % 2 == 0 ? "as the spindle" : "against the spindle");
}

// A train that misses the fit: as written, its error and why.
std::string misfit(const misfit_train& m) {
  return object({{"train", str(arrangement_text(m.layout.arrangement))},
                 {"error", str(table_error(m.value))},
                 {"why", str(miss_text(m.layout))}});
}

// One row of the find table. The optional parts of the row decide its members: box brings the
// levers and takes over the train's text, layout brings gears, room and turns, and hand needs both
// the row's turn and the hand asked. With a thread asked, row.pitch_cut must be set, as it is read
// without a test. "fits" appears only where trains were placed, and is then false for a row
// without a layout.
std::string find_row_json(const find_report& r, const find_row& row) {
  const train& t = row.value;
  const std::optional<train_layout>& l = row.layout;
  return object({
      {"rank", std::to_string(row.rank)},
      {"train", str(row.box    ? row.box->train
                    : r.placed ? placed_train_text(t, l)
                               : train_text(t))},
      {"box", row.box ? str(row.box->levers) : ""},
      {"gears", l ? positions(*l) : ""},
      {"drivers", str(teeth_text(t.drivers))},
      {"driven", str(teeth_text(t.driven))},
      {"ratio", str(short_number(t.ratio, 10))},
      {"pitch", r.thread ? str(table_pitch(*row.pitch_cut, r.thread->unit)) : ""},
      {"error", str(table_error(t))},
      {"fits", r.placed ? boolean(l.has_value()) : ""},
      {"room", l ? str(util::one_decimal(l->room_mm) + " mm") : ""},
      {"turns", l ? turns(l->arrangement) : ""},
      {"hand", row.turn && r.hand ? str(turn_cell(*row.turn, r.hand->left)) : ""},
  });
}

// What would help where no train fits: trains of more pairs, where the
// banjo takes them.
std::string none_fits_help(const find_report& r) {
  // Gives plain text, not JSON, so the caller has to quote it. With two studs or more the advice
  // is to allow more pairs; with fewer, the banjo itself is the limit. It is empty where the
  // search already allowed kMaxLayoutPairs on a banjo of two studs, as there is nothing more to
  // suggest.
  const std::string k = std::to_string(kMaxLayoutPairs);
  if (r.setting.max_pairs < kMaxLayoutPairs && r.studs >= 2)
    return "trains of " + k + " pairs, which take both studs";
  if (r.studs < 2)
    return "trains of " + k + " pairs need a banjo of two studs; this one carries " +
           std::to_string(r.studs);
  return "";
}

}  // namespace

rendered json_report(const find_report& r) {
  std::vector<std::pair<std::string, std::string>> setting;
  // A search is for a thread or for a ratio: without a thread, r.ratio is read untested and must
  // be set.
  if (r.thread) {
    std::string target =
        "thread " + (r.thread_name.empty() ? "" : r.thread_name + ", ") + describe(*r.thread);
    if (r.starts > 1)
      target += ", " + std::to_string(r.starts) + " starts: lead " +
                describe(lead_of(*r.thread, r.starts));
    setting.push_back({"target", target});
  } else {
    setting.push_back({"target", "ratio " + amount_text(*r.ratio)});
  }
  // Added after the target, so that the target stays the first line of the setting.
  for (auto& line : common_setting(r.setting)) setting.push_back(line);
  const target_ratio& t = r.target;
  // On a gearbox lathe the change gears' ratio is one per lever position.
  if (!r.box)
    setting.push_back({"ratio", t.exact ? to_text(fraction{t.num, t.den})
                                        : short_number(t.value, 10) + " (not exact)"});
  if (r.accuracy) setting.push_back({"accuracy", short_number(*r.accuracy, 6) + " %"});
  std::vector<std::string> rows;
  for (const find_row& row : r.rows) rows.push_back(find_row_json(r, row));
  // Stays empty unless there is a nearest misfit, and the final object then has no "none_fits"
  // member at all.
  std::string none_fits;
  if (r.nearest_misfit)
    none_fits = object({{"trains", str(trains_of(r.setting.max_pairs, false))},
                        {"best", misfit(*r.nearest_misfit)},
                        {"helps", none_fits_help(r).empty() ? "" : str(none_fits_help(r))}});
  rendered out;
  // none_within may be set only together with an accuracy, since its member reads *r.accuracy
  // untested.
  out.out = object({{"report", str("find")},
                    {"setting", setting_lines(setting)},
                    {"placed", boolean(r.placed)},
                    {"rows", array(rows)},
                    {"none_within", r.none_within ? str(short_number(*r.accuracy, 6) + " %") : ""},
                    {"near_miss", r.near_miss ? misfit(*r.near_miss) : ""},
                    {"none_fits", none_fits}}) +
            "\n";
  return out;
}

rendered json_report(const chart_report& r) {
  std::vector<std::pair<std::string, std::string>> setting = common_setting(r.setting);
  setting.push_back({"accuracy", short_number(r.accuracy, 6) + " %"});
  setting.push_back({"error", std::string(kLeadErrorText)});
  std::vector<std::string> rows;
  // Each line holds indices into r.rows, for threads that share one printed line. Its first row
  // speaks for the pitch, the train and the error, while the others add only their names, so a
  // line must have at least one index.
  for (const std::vector<std::size_t>& line : r.lines) {
    const chart_row& row = r.rows[line.front()];
    std::vector<std::string> names;
    for (std::size_t i : line) names.push_back(r.rows[i].thread);
    // A gearbox row shows its own train text before the pick is considered. Where neither is
    // there, "train" is left out but "within" is still written. "fits" needs a pick as well as
    // placing, so a row without a train is not reported as one that fails to fit.
    rows.push_back(object({
        {"series", str(row.series)},
        {"threads", strings(names)},
        {"pitch", str(describe(row.value))},
        {"train", row.box    ? str(row.box->train)
                  : row.pick ? str(placed_train_text(*row.pick, row.layout))
                             : ""},
        {"box", row.box ? str(row.box->levers) : ""},
        {"standard", row.box ? boolean(row.box->standard) : ""},
        {"error", row.pick ? str(table_error(*row.pick)) : ""},
        {"within", boolean(row.within)},
        {"fits", r.placed && row.pick ? boolean(row.layout.has_value()) : ""},
        {"near_miss", row.near_miss ? misfit(*row.near_miss) : ""},
        {"hand", row.turn ? str(turn_cell(*row.turn, row.left)) : ""},
    }));
  }
  rendered out;
  out.out = object({{"report", str("chart")},
                    {"setting", setting_lines(setting)},
                    {"placed", boolean(r.placed)},
                    {"series", strings(r.default_series)},
                    {"rows", array(rows)}}) +
            "\n";
  return out;
}

rendered json_report(const fit_report& r) {
  std::vector<std::string> checks;
  for (const layout_check& c : r.layout.checks)
    checks.push_back(object({{"check", str(check_kind_text(c.kind))},
                             {"subject", str(subject_text(r.layout, c))},
                             {"value", str(measure_text(c))},
                             {"limit", str(bounds_text(c))},
                             {"unit", str(check_unit_text(c.unit))},
                             {"ok", boolean(c.ok)},
                             {"fault", c.ok ? "" : str(fault_text(r.layout, c))}}));
  // The asked thread's unit goes before the report's own for the single "cuts" value. The cuts by
  // lever position below are in r.unit whether or not a thread was asked.
  const pitch_unit unit = r.thread ? r.thread->unit : r.unit;
  std::vector<std::string> cuts_at;
  for (const position_cut& c : r.positions)
    cuts_at.push_back(
        object({{"levers", str(c.levers)},
                {"cuts", str(table_pitch(c.pitch, r.unit))},
                {"error", c.error_percent ? str(table_error(*c.error_percent, c.exact)) : ""}}));
  // Without the banjo nothing was checked: the train neither fits nor fails.
  const std::string why = !r.banjo        ? str("the profile describes the gearbox, not the banjo: "
                                                       "whether the train goes on is not checked")
                          : r.layout.fits ? ""
                                          : str(miss_text(r.layout));
  rendered out;
  // "fits", "room" and "turns" are taken from r.layout whatever r.banjo says, so "banjo" tells a
  // reader whether a check stands behind them. "levers" goes through str untested and is present
  // even when empty, while "why" is missing for a train that was checked and fits.
  out.out = object({{"report", str("fit")},
                    {"train", str(r.train)},
                    {"gears", positions(r.layout)},
                    {"ratio", str(short_number(r.ratio, 10))},
                    {"cuts", r.pitch_cut ? str(table_pitch(*r.pitch_cut, unit)) : ""},
                    {"leadscrew", r.leadscrew ? str(describe(*r.leadscrew)) : ""},
                    {"error", r.error_percent ? str(table_error(*r.error_percent, r.exact)) : ""},
                    {"thread", r.thread ? str(describe(*r.thread)) : ""},
                    {"fits", boolean(r.layout.fits)},
                    {"room", str(util::one_decimal(r.layout.room_mm) + " mm")},
                    {"why", why},
                    {"banjo", boolean(r.banjo)},
                    {"levers", str(r.levers)},
                    {"positions", array(cuts_at)},
                    {"turns", turns(r.layout.arrangement)},
                    {"hand", r.turn ? str(turn_line(*r.turn, r.left)) : ""},
                    {"checks", array(checks)}}) +
            "\n";
  return out;
}

rendered json_report(const buy_report& r) {
  std::vector<std::pair<std::string, std::string>> setting = common_setting(r.setting);
  setting.push_back({"accuracy", short_number(r.accuracy, 6) + " %"});
  setting.push_back({"threads", std::to_string(r.threads) + ", " + std::to_string(r.within_before) +
                                    " within with the gears at hand"});
  std::vector<std::string> rows;
  for (const buy_row& row : r.rows) {
    // Kept as bare numbers through array; strings would have quoted them.
    std::vector<std::string> held;
    for (std::size_t h : row.held) held.push_back(std::to_string(h));
    // "gain" is counted against the gears at hand: 9 threads within before and 12 with this
    // purchase give 3. Counts are bare numbers, while error_sum carries its percent sign and so
    // has to be a string.
    rows.push_back(object({{"rank", std::to_string(row.rank)},
                           {"teeth", str(teeth_text(row.teeth))},
                           {"held", array(held)},
                           {"within", std::to_string(row.within)},
                           {"gain", std::to_string(row.within - r.within_before)},
                           {"pairs", std::to_string(row.pairs_sum)},
                           {"error_sum", str(short_number(row.error_sum, 4) + " %")},
                           {"gained", strings(row.gained)},
                           {"fewer_pairs", std::to_string(row.fewer_pairs)},
                           {"nearer", std::to_string(row.nearer)}}));
  }
  const std::string teeth_range = std::to_string(r.from) + " to " + std::to_string(r.to) + " teeth";
  rendered out;
  // "none" is a sentence to show in place of a table, and is there only when no row is. Its
  // wording follows r.count, one gear or two.
  out.out = object({{"report", str("buy")},
                    {"none", !r.rows.empty() ? ""
                             : r.count == 1  ? str("No gear of " + teeth_range +
                                                   " brings a thread within or makes a pick better.")
                                             : str("No two gears of " + teeth_range +
                                                   " bring a thread within or make a pick better.")},
                    {"setting", setting_lines(setting)},
                    {"from", std::to_string(r.from)},
                    {"to", std::to_string(r.to)},
                    {"count", std::to_string(r.count)},
                    {"rows", array(rows)}}) +
            "\n";
  return out;
}

rendered json_report(const dial_report& r) {
  std::vector<std::string> rows;
  for (const dial_row& row : r.rows) {
    const dial_verdict& v = row.verdict;
    // A wheel means something only where the half nut closes on marks, so "wheel" is left out for
    // other verdicts. "marks" and "in_step" are quoted regardless and come out as empty strings
    // when there is nothing to say.
    const bool marks = v.use == half_nut::on_marks;
    rows.push_back(object({{"series", str(row.series)},
                           {"thread", str(row.thread)},
                           {"pitch", str(describe(row.value))},
                           {"lead", str(describe(lead_of(row.value, row.starts)))},
                           {"wheel", marks ? std::to_string(v.wheel) : ""},
                           {"half_nut", str(half_nut_text(v))},
                           {"marks", str(marks_text(v))},
                           {"in_step", str(in_step_text(v))}}));
  }
  rendered out;
  out.out = object({{"report", str("dial")},
                    {"setting", setting_lines({{"leadscrew", describe(r.leadscrew)},
                                               {"dial", dial_setting_text(r.dial, r.leadscrew)}})},
                    {"series", strings(r.default_series)},
                    {"rows", array(rows)}}) +
            "\n";
  return out;
}

rendered json_report(const solve_report& r) {
  // An absent quantity gives a bare empty text, which makes object drop the member, so a reader
  // sees just the values that were given or found.
  const auto number = [](const std::optional<quantity>& q) {
    return q ? str(full_number(q->value)) : std::string();
  };
  rendered out;
  // Numbers here go through full_number, as in the CSV of a fit, and not through the table's
  // rounding. They are still quoted, so a reader gets strings to convert.
  out.out = object({{"report", str("solve")},
                    {"train", str(r.train)},
                    {"ratio", str(full_number(r.ratio.value))},
                    {"cut", str(compact_pitch(r.cut))},
                    {"levers", r.levers.empty() ? "" : str(r.levers)},
                    {"leadscrew_mm", number(r.leadscrew_mm)},
                    {"box_ratio", number(r.box_ratio)},
                    {"plate_ratio", number(r.plate_ratio)}}) +
            "\n";
  return out;
}

}  // namespace frontend
