// The reports as aligned tables under a few header lines.
#include "frontend/render/render.h"
#include "frontend/render/text_table.h"
#include "frontend/render/train_text.h"

namespace frontend {
namespace {

bool is_one(const quantity& q) { return q.exact && q.exact_value == fraction{1, 1}; }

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
  } else {
    s += "target:     ratio " + amount_text(*r.ratio) + "\n";
  }
  if (!is_one(r.setting.fixed)) s += "fixed:      " + amount_text(r.setting.fixed) + "\n";
  s += "ratio:      ";
  if (t.exact) {
    const std::string f = to_text(fraction{t.num, t.den});
    const std::string d = short_number(t.value, 10);
    s += f == d ? f : f + " = " + d;
  } else {
    s += short_number(t.value, 10) + " (not exact)";
  }
  s += "\n";
  s += "gears:      " + std::to_string(r.setting.gears) + ", " + trains_of(r.setting.max_pairs) +
       "\n";
  if (r.accuracy) s += "accuracy:   " + short_number(*r.accuracy, 6) + " %\n";
  return s;
}

}  // namespace

rendered text_report(const find_report& r) {
  rendered out;
  out.out = header(r) + "\n";
  if (r.rows.empty()) {
    out.out += "No train can be made from these gears.\n";
    return out;
  }
  if (r.none_within)
    out.out += "No train is within " + short_number(*r.accuracy, 6) + " %; the nearest:\n\n";
  std::vector<column> columns = {
      {"rank", true}, {"train"}, {"drivers"}, {"driven"}, {"ratio", true}};
  if (r.thread) columns.push_back({"pitch", true});
  columns.push_back({"error", true});
  if (r.placed) columns.push_back({"on the lathe"});
  std::vector<std::vector<std::string>> rows;
  for (const find_row& row : r.rows) {
    const train& t = row.value;
    std::vector<std::string> cells = {std::to_string(row.rank), train_text(t),
                                      teeth_text(t.drivers), teeth_text(t.driven),
                                      short_number(t.ratio, 10)};
    if (r.thread) cells.push_back(table_pitch(*row.pitch_cut, r.thread->unit));
    cells.push_back(table_error(t));
    if (r.placed) cells.push_back(row.layout ? positions_text(*row.layout) : "does not fit");
    rows.push_back(std::move(cells));
  }
  out.out += aligned_table(columns, rows);
  return out;
}

rendered text_report(const chart_report& r) {
  rendered out;
  std::string& s = out.out;
  s = "leadscrew:  " + describe(*r.setting.leadscrew) + "\n";
  if (!is_one(r.setting.fixed)) s += "fixed:      " + amount_text(r.setting.fixed) + "\n";
  s += "gears:      " + std::to_string(r.setting.gears) + ", " + trains_of(r.setting.max_pairs) +
       "\n";
  s += "accuracy:   " + short_number(r.accuracy, 6) +
       " %: the fewest pairs within it, else the nearest train\n\n";
  const std::vector<column> columns = {{"series"},      {"thread"}, {"pitch"},       {"train"},
                                       {"drivers"},     {"driven"}, {"ratio", true}, {"cuts", true},
                                       {"error", true}, {"within"}};
  std::vector<column> all = columns;
  if (r.placed) all.push_back({"on the lathe"});
  std::vector<std::vector<std::string>> rows;
  for (const chart_row& row : r.rows) {
    std::vector<std::string> cells = {row.series, row.thread, describe(row.value)};
    if (const auto& p = row.pick) {
      cells.insert(cells.end(), {train_text(*p), teeth_text(p->drivers), teeth_text(p->driven),
                                 short_number(p->ratio, 10),
                                 table_pitch(row.pitch_cut, row.value.unit), table_error(*p)});
    } else {
      cells.insert(cells.end(), {"-", "", "", "", "", ""});
    }
    cells.push_back(row.within ? "yes" : "no");
    if (r.placed)
      cells.push_back(row.layout ? positions_text(*row.layout) : row.pick ? "does not fit" : "");
    rows.push_back(std::move(cells));
  }
  s += aligned_table(all, rows);
  return out;
}

}  // namespace frontend
