// The reports as aligned tables under a few header lines.
#include <algorithm>

#include "frontend/core/lathe/written_train.h"
#include "frontend/render/chart_layout.h"
#include "frontend/render/check_text.h"
#include "frontend/render/dial_text.h"
#include "frontend/render/render.h"
#include "frontend/render/setting_lines.h"
#include "frontend/render/text_table.h"
#include "frontend/render/train_text.h"
#include "frontend/render/turn_text.h"

namespace frontend {
namespace {

bool is_one(const quantity& q) { return q.exact && q.exact_value == fraction{1, 1}; }

// Where the half nut may close for the thread, as find's header says it:
// "every 4th mark (1 5) where the train cuts it exactly", "keep the half
// nut closed (in step again after 101.6 mm)".
std::string dial_line(const dial_verdict& v) {
  std::string s = half_nut_text(v);
  if (v.use == half_nut::on_marks) {
    s += " (" + marks_text(v);
    if (v.several) s += ", the " + std::to_string(v.wheel) + "-tooth wheel";
    s += ")";
  }
  // A train that only nearly cuts the lead cuts another, which no mark serves.
  if (v.use != half_nut::keep_closed) s += " where the train cuts it exactly";
  if (const std::string after = in_step_text(v); !after.empty())
    s += " (in step again after " + after + ")";
  return s;
}

// Each line's cell of the dial column, where the chart has one.
void add_dial_cell(const chart_report& r, const chart_row& row, std::vector<std::string>& cells) {
  if (r.dial) cells.push_back(row.dial ? dial_cell(*row.dial) : "");
  if (r.hand) cells.push_back(row.turn ? turn_cell(*row.turn, row.left) : "");
}

// The dial's and the turns' columns, where the chart has them.
void add_dial_columns(const chart_report& r, std::vector<column>& columns) {
  if (r.dial) columns.push_back({"dial"});
  if (r.hand) columns.push_back({"turns"});
}

// What the dial column's "keep closed" means, under the table, where a row
// of `rows` has it.
template <class Row>
std::string dial_note(const std::vector<Row>& rows) {
  for (const Row& row : rows)
    if (row.dial && row.dial->use == half_nut::keep_closed)
      return "\ndial keep closed: no mark of the thread dial serves the lead the train\n"
             "cuts: " +
             std::string(kKeepClosedReverse) + ".\n";
  return {};
}

// The header lines of find's table: the target, the leadscrew, the fixed
// gearing, the ratio the change gears must give and the filter.
std::string header(const find_report& r) {
  const target_ratio& t = r.target;
  std::string s;
  if (r.thread) {
    s += "target:     thread ";
    if (!r.thread_name.empty()) s += r.thread_name + ", ";
    s += describe(*r.thread);
    if (r.starts > 1)
      s += ", " + std::to_string(r.starts) + " starts: lead " +
           describe(lead_of(*r.thread, r.starts));
    s += "\n";
    s += "leadscrew:  " + describe(*r.setting.leadscrew) + "\n";
    if (r.dial) s += "dial:       " + dial_line(*r.dial) + "\n";
    if (r.hand) s += "hand:       " + hand_text(*r.hand, false) + "\n";
  } else {
    s += "target:     ratio " + amount_text(*r.ratio) + "\n";
  }
  if (!is_one(r.setting.fixed)) s += "fixed:      " + amount_text(r.setting.fixed) + "\n";
  // On a gearbox lathe the change gears' ratio is one per lever position.
  if (!r.box) {
    s += "ratio:      ";
    if (t.exact) {
      const std::string f = to_text(fraction{t.num, t.den});
      const std::string d = short_number(t.value, 10);
      s += f == d ? f : f + " = " + d;
    } else {
      s += short_number(t.value, 10) + " (not exact)";
    }
    s += "\n";
  }
  s += "gears:      " + gears_text(r.setting) + "\n";
  if (const std::string cover = cover_text(r.setting); !cover.empty())
    s += "cover:      " + cover + "\n";
  if (const std::string bore = bore_text(r.setting); !bore.empty())
    s += "bore:       " + bore + "\n";
  if (const std::string box = box_text(r.setting); !box.empty()) s += "gearbox:    " + box + "\n";
  if (const std::string aside = set_aside_text(r.setting.set_aside); !aside.empty())
    s += setting_text({{"profile", aside, true}});
  if (r.accuracy) s += "accuracy:   " + short_number(*r.accuracy, 6) + " %\n";
  if (r.far_without_accuracy)
    s += "accuracy:   none given (-a PERCENT): the nearest trains, the best " +
         short_number(*r.far_without_accuracy, 4) + " % off\n";
  return s;
}

// The header lines of chart's table.
std::string chart_header(const chart_report& r) {
  std::vector<setting_line> lines =
      setting_lines(r.setting, r.accuracy, r.default_series, nullptr, true);
  // The dial beside the leadscrew it turns with.
  if (r.dial)
    lines.insert(lines.begin() + 1, {"dial", dial_setting_text(*r.dial, *r.setting.leadscrew)});
  if (r.hand) lines.push_back({"hand", hand_text(*r.hand, mixed_hands(r))});
  return setting_text(lines);
}

// Every column, a row per thread.
std::string wide_table(const chart_report& r) {
  std::vector<column> columns = {{"series"},      {"thread"}, {"pitch"},       {"train"},
                                 {"drivers"},     {"driven"}, {"ratio", true}, {"cuts", true},
                                 {"error", true}, {"within"}};
  if (r.box) columns.insert(columns.begin() + 4, {"box"});
  add_dial_columns(r, columns);
  if (r.placed) columns.push_back({"on the lathe"});
  if (r.fit) columns.push_back({"room", true});
  std::vector<std::vector<std::string>> rows;
  for (const chart_row& row : r.rows) {
    std::vector<std::string> cells = {row.series, row.thread, describe(row.value)};
    if (const auto& p = row.pick) {
      cells.insert(cells.end(), {placed_train_text(*p, row.layout), teeth_text(p->drivers),
                                 teeth_text(p->driven), short_number(p->ratio, 10),
                                 table_pitch(row.pitch_cut, row.value.unit), table_error(*p)});
    } else {
      cells.insert(cells.end(), {"-", "", "", "", "", ""});
    }
    if (r.box) {
      // The lever position beside the change gears, as they go on.
      if (row.box) cells[3] = row.box->train;
      cells.insert(cells.begin() + 4, row.box ? row.box->levers : "");
    }
    cells.push_back(row.within ? "yes" : "no");
    add_dial_cell(r, row, cells);
    if (r.placed)
      cells.push_back(row.layout ? positions_text(*row.layout) : row.pick ? "does not fit" : "");
    if (r.fit) cells.push_back(row.layout ? room_text(*row.layout) : "");
    rows.push_back(std::move(cells));
  }
  return aligned_table(columns, rows);
}

// A train that misses the fit as a note names it: its arrangement nearest
// to fitting.
std::string misfit_name(const misfit_train& m) { return arrangement_text(m.layout.arrangement); }

// What find --fit says when trains can be made but none fits: the first
// train without --fit, why it does not, and what would help.
std::string none_fits_text(const find_report& r) {
  const misfit_train& m = *r.nearest_misfit;
  std::string s = "None of the " + trains_of(r.setting.max_pairs, false) +
                  " fits this lathe; the best of them:\n" + misfit_name(m) + " (" +
                  table_error(m.value) + "): " + misfit_text(m) + ".\n";
  const std::string k = std::to_string(kMaxLayoutPairs);  // the pairs two studs carry
  if (r.setting.max_pairs < kMaxLayoutPairs && r.studs >= 2)
    s += "-p " + k + " adds trains of " + k + " pairs, which take both studs.\n";
  else if (r.studs < 2)
    s += "Trains of " + k + " pairs (-p " + k +
         ") need a banjo of two studs (\"studs: 2\"); this " + "one carries " +
         std::to_string(r.studs) + ".\n";
  return s;
}

// The threads of one line of the chart: "M1", "M1.1".
std::vector<std::string> line_threads(const chart_report& r, const std::vector<std::size_t>& line) {
  std::vector<std::string> threads;
  for (std::size_t i : line) threads.push_back(r.rows[i].thread);
  return threads;
}

// Each line's train as it goes on where it does, else as found; with a
// profile, whether it fits.
chart_table trains_table(const chart_report& r) {
  std::vector<column> columns = {{"series"}, {"thread"},      {"pitch"},
                                 {"train"},  {"error", true}, {"within"}};
  if (r.placed) columns.push_back({"fits"});
  add_dial_columns(r, columns);
  bool misfit = false;
  std::vector<std::vector<std::string>> rows, names;
  for (const std::vector<std::size_t>& line : r.lines) {
    const chart_row& row = r.rows[line.front()];
    names.push_back(line_threads(r, line));
    std::vector<std::string> cells = {row.series, "", describe(row.value)};
    cells.push_back(row.pick ? placed_train_text(*row.pick, row.layout) : "-");
    cells.push_back(row.pick ? table_error(*row.pick) : "");
    cells.push_back(row.within ? "yes" : "no");
    if (r.placed) {
      cells.push_back(!row.pick ? "" : row.layout ? "yes" : "no");
      misfit = misfit || (row.pick && !row.layout);
    }
    add_dial_cell(r, row, cells);
    rows.push_back(std::move(cells));
  }
  chart_table t = laid_out(columns, rows, names, {});
  if (misfit)
    t.text +=
        "\nfits no: no arrangement of the train goes on this lathe; --fit picks\n"
        "only trains that fit.\n";
  return t;
}

// A gearbox lathe's chart, as its plate reads: the thread, the levers, and
// the change gears where they are not the standard ones.
chart_table box_table(const chart_report& r) {
  std::vector<column> columns = {{"series"}, {"thread"},      {"pitch"}, {"levers"},
                                 {"gears"},  {"error", true}, {"within"}};
  add_dial_columns(r, columns);
  std::vector<std::vector<std::string>> rows, names;
  for (const std::vector<std::size_t>& line : r.lines) {
    const chart_row& row = r.rows[line.front()];
    names.push_back(line_threads(r, line));
    std::vector<std::string> cells = {row.series, "", describe(row.value)};
    if (row.box) {
      cells.insert(cells.end(), {row.box->levers, row.box->standard ? "" : row.box->train,
                                 table_error(*row.pick)});
    } else {
      cells.insert(cells.end(), {"-", "", ""});
    }
    cells.push_back(row.within ? "yes" : "no");
    add_dial_cell(r, row, cells);
    rows.push_back(std::move(cells));
  }
  chart_table t = laid_out(columns, rows, names, {});
  t.text += "\ngears blank: the standard change gears.\n";
  return t;
}

// Each line's near miss in words: "80:55-21:65 would be within; stud 1 out
// of reach by 1.0 mm".
std::vector<std::string> near_miss_notes(const chart_report& r) {
  std::vector<std::string> notes;
  for (const std::vector<std::size_t>& line : r.lines) {
    const std::optional<misfit_train>& m = r.rows[line.front()].near_miss;
    notes.push_back(!m ? ""
                       : misfit_name(*m) + " would be " +
                             (m->within && !r.rows[line.front()].within ? std::string("within")
                                                                        : table_error(m->value)) +
                             "; " + misfit_text(*m));
  }
  return notes;
}

// Each line's gears by the shaft they go on, one column a place on the
// lathe whatever the train's length (--fit: every pick fits).
chart_table places_table(const chart_report& r) {
  std::vector<const train_layout*> layouts;
  for (const chart_row& row : r.rows) layouts.push_back(row.layout ? &*row.layout : nullptr);
  const std::vector<shaft_id> shafts = shaft_columns(layouts);
  std::vector<column> columns = {{"series"}, {"thread"}, {"pitch"}};
  for (shaft_id s : shafts) columns.push_back({shaft_heading(s), true});
  if (shafts.empty()) columns.push_back({"train"});
  columns.insert(columns.end(), {{"error", true}, {"within"}, {"room", true}});
  add_dial_columns(r, columns);
  std::vector<std::vector<std::string>> rows, names;
  for (const std::vector<std::size_t>& line : r.lines) {
    const chart_row& row = r.rows[line.front()];
    names.push_back(line_threads(r, line));
    std::vector<std::string> cells = {row.series, "", describe(row.value)};
    std::vector<std::string> gears(std::max<std::size_t>(shafts.size(), 1));
    if (row.layout)
      for (std::size_t i = 0; i < shafts.size(); ++i) gears[i] = shaft_cell(*row.layout, shafts[i]);
    else
      gears.front() = "-";
    cells.insert(cells.end(), gears.begin(), gears.end());
    cells.push_back(row.pick ? table_error(*row.pick) : "");
    cells.push_back(row.within ? "yes" : "no");
    cells.push_back(row.layout ? room_text(*row.layout) : "");
    add_dial_cell(r, row, cells);
    rows.push_back(std::move(cells));
  }
  return laid_out(columns, rows, names, near_miss_notes(r));
}

}  // namespace

rendered text_report(const find_report& r) {
  rendered out;
  out.out = header(r) + "\n";
  if (r.rows.empty()) {
    if (r.nearest_misfit)
      out.out += none_fits_text(r);
    else if (r.hand && r.hand->leaves_out)
      // The trains were there: every one turns the leadscrew the wrong way.
      out.out += std::string("No train of these gears turns the leadscrew the right way for a ") +
                 (r.hand->left ? "left" : "right") +
                 "-hand thread, and the lathe has no tumbler to turn one round.\n";
    else
      out.out += "No train can be made from these gears.\n";
    return out;
  }
  if (r.none_within)
    out.out += "No train is within " + short_number(*r.accuracy, 6) + " %; the nearest:\n\n";
  // With a profile, each train as it goes on the lathe: its arrangement
  // and the gear at each position, in place of the sorted sides.
  std::vector<const train_layout*> layouts;
  for (const find_row& row : r.rows) layouts.push_back(row.layout ? &*row.layout : nullptr);
  const std::vector<std::string> positions =
      r.placed ? position_columns(layouts) : std::vector<std::string>{};
  std::vector<column> columns = {{"rank", true}, {"train"}};
  if (r.box) columns.push_back({"box"});
  if (r.placed) {
    for (const std::string& p : positions) columns.push_back({p, true});
  } else {
    columns.insert(columns.end(), {{"drivers"}, {"driven"}});
  }
  columns.push_back({"ratio", true});
  if (r.thread) columns.push_back({"pitch", true});
  columns.push_back({"error", true});
  if (r.placed) columns.push_back({"fits"});
  if (r.placed && r.setting.fit) columns.push_back({"room", true});
  if (r.dial) columns.push_back({"dial"});
  if (r.hand) columns.push_back({"turns"});
  std::vector<std::vector<std::string>> rows;
  for (const find_row& row : r.rows) {
    const train& t = row.value;
    std::vector<std::string> cells = {std::to_string(row.rank)};
    if (row.box) cells.insert(cells.end(), {row.box->train, row.box->levers});
    if (r.placed) {
      if (!row.box) cells.push_back(placed_train_text(t, row.layout));
      for (const std::string& p : positions)
        cells.push_back(row.layout ? position_cell(*row.layout, p) : "");
    } else {
      if (!row.box) cells.push_back(train_text(t));
      cells.insert(cells.end(), {teeth_text(t.drivers), teeth_text(t.driven)});
    }
    cells.push_back(short_number(t.ratio, 10));
    if (r.thread) cells.push_back(table_pitch(*row.pitch_cut, r.thread->unit));
    cells.push_back(table_error(t));
    if (r.placed) cells.push_back(row.layout ? "yes" : "no");
    if (r.placed && r.setting.fit) cells.push_back(row.layout ? room_text(*row.layout) : "");
    if (r.dial) cells.push_back(row.dial ? dial_cell(*row.dial) : "");
    if (r.hand) cells.push_back(row.turn ? turn_cell(*row.turn, r.hand->left) : "");
    rows.push_back(std::move(cells));
  }
  out.out += aligned_table(columns, rows) + dial_note(r.rows);
  if (const std::optional<misfit_train>& m = r.near_miss)
    out.out += "\n" + misfit_name(*m) + " (" + table_error(m->value) +
               ") would come first, but does not fit:\n" + misfit_text(*m) + ".\n";
  return out;
}

rendered text_report(const chart_report& r) {
  rendered out;
  if (r.wide) {
    out.out = chart_header(r) + "\n" + wide_table(r) + dial_note(r.rows);
    return out;
  }
  const chart_table t = r.box ? box_table(r) : r.fit ? places_table(r) : trains_table(r);
  out.out = chart_header(r);
  if (!t.series.empty()) out.out += "series:     " + t.series + "\n";
  out.out += "\n" + t.text + dial_note(r.rows);
  return out;
}

}  // namespace frontend
