// The reports as aligned tables under a few header lines.
#include <algorithm>

#include "frontend/core/lathe/written_train.h"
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

// The header lines of chart's table.
std::string chart_header(const chart_report& r) {
  std::string s = "leadscrew:  " + describe(*r.setting.leadscrew) + "\n";
  if (!is_one(r.setting.fixed)) s += "fixed:      " + amount_text(r.setting.fixed) + "\n";
  s += "gears:      " + std::to_string(r.setting.gears) + ", " + trains_of(r.setting.max_pairs) +
       "\n";
  s += "accuracy:   " + short_number(r.accuracy, 6) +
       " %: the fewest pairs within it, else the nearest train\n";
  if (!r.default_series.empty()) s += "series:     " + default_series_text(r.default_series) + "\n";
  s += "error:      " + std::string(kLeadErrorText) + "\n";
  return s;
}

// Every column, a row per thread.
std::string wide_table(const chart_report& r) {
  std::vector<column> columns = {{"series"},      {"thread"}, {"pitch"},       {"train"},
                                 {"drivers"},     {"driven"}, {"ratio", true}, {"cuts", true},
                                 {"error", true}, {"within"}};
  if (r.placed) columns.push_back({"on the lathe"});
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
  return aligned_table(columns, rows);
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
  // With a profile, each train as it goes on the lathe: its arrangement
  // and the gear at each position, in place of the sorted sides.
  std::vector<const train_layout*> layouts;
  for (const find_row& row : r.rows) layouts.push_back(row.layout ? &*row.layout : nullptr);
  const std::vector<std::string> positions =
      r.placed ? position_columns(layouts) : std::vector<std::string>{};
  std::vector<column> columns = {{"rank", true}, {"train"}};
  if (r.placed) {
    for (const std::string& p : positions) columns.push_back({p, true});
  } else {
    columns.insert(columns.end(), {{"drivers"}, {"driven"}});
  }
  columns.push_back({"ratio", true});
  if (r.thread) columns.push_back({"pitch", true});
  columns.push_back({"error", true});
  if (r.placed) columns.push_back({"fits"});
  std::vector<std::vector<std::string>> rows;
  for (const find_row& row : r.rows) {
    const train& t = row.value;
    std::vector<std::string> cells = {std::to_string(row.rank)};
    if (r.placed) {
      cells.push_back(row.layout ? arrangement_text(row.layout->arrangement) : train_text(t));
      for (const std::string& p : positions)
        cells.push_back(row.layout ? position_cell(*row.layout, p) : "");
    } else {
      cells.insert(cells.end(), {train_text(t), teeth_text(t.drivers), teeth_text(t.driven)});
    }
    cells.push_back(short_number(t.ratio, 10));
    if (r.thread) cells.push_back(table_pitch(*row.pitch_cut, r.thread->unit));
    cells.push_back(table_error(t));
    if (r.placed) cells.push_back(row.layout ? "yes" : "no");
    rows.push_back(std::move(cells));
  }
  out.out += aligned_table(columns, rows);
  return out;
}

rendered text_report(const chart_report& r) {
  rendered out;
  std::string& s = out.out;
  s = chart_header(r) + "\n";
  if (r.wide) {
    s += wide_table(r);
    return out;
  }
  // The gears by position: the letters any placed train takes, in order,
  // and the idler last.
  std::string letters;
  bool idler = false;
  for (const chart_row& row : r.rows)
    if (row.layout)
      for (const mounted_gear& g : row.layout->gears) {
        if (is_idler(g.position))
          idler = true;
        else if (letters.find(g.position) == std::string::npos)
          letters += g.position;
      }
  std::sort(letters.begin(), letters.end());
  // The idler stands between A and the last gear: its column follows A.
  const std::size_t idler_at = letters.empty() ? 0 : 1;
  std::vector<column> columns = {{"series"}, {"thread"}, {"pitch"}};
  if (r.placed) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (idler && i == idler_at) columns.push_back({"idler", true});
      columns.push_back({std::string(1, letters[i]), true});
    }
    if (idler && idler_at == letters.size()) columns.push_back({"idler", true});
    if (letters.empty() && !idler) columns.push_back({"gears"});
  } else {
    columns.push_back({"train"});
  }
  columns.push_back({"error", true});
  columns.push_back({"within"});
  bool misfit = false;
  std::vector<std::vector<std::string>> rows;
  for (const std::vector<std::size_t>& line : r.lines) {
    const chart_row& row = r.rows[line.front()];
    std::string threads;
    for (std::size_t i : line) threads += (threads.empty() ? "" : ", ") + r.rows[i].thread;
    std::vector<std::string> cells = {row.series, threads, describe(row.value)};
    if (r.placed) {
      std::vector<std::string> gears(letters.size() + (idler ? 1 : 0) +
                                     (letters.empty() && !idler ? 1 : 0));
      if (row.layout) {
        for (const mounted_gear& g : row.layout->gears) {
          std::size_t at = idler_at;
          if (!is_idler(g.position)) {
            at = letters.find(g.position);
            if (idler && at >= idler_at) ++at;
          }
          // Two idlers share the idler's column, as they stand.
          gears[at] += (gears[at].empty() ? "" : " ") + std::to_string(g.teeth);
        }
      } else {
        gears.front() = "-";
        misfit = misfit || row.pick.has_value();
      }
      cells.insert(cells.end(), gears.begin(), gears.end());
    } else {
      cells.push_back(row.pick ? train_text(*row.pick) : "-");
    }
    cells.push_back(row.pick ? table_error(*row.pick) : "");
    cells.push_back(row.within ? "yes" : "no");
    rows.push_back(std::move(cells));
  }
  s += aligned_table(columns, rows);
  if (misfit)
    s += "\n-: the train fits no arrangement on this lathe; --wide shows it,\n"
         "--fit picks only trains that fit.\n";
  return out;
}

}  // namespace frontend
