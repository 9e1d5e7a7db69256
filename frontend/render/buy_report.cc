// `buy`'s report as an aligned table under a few header lines, and as CSV.
#include "frontend/render/csv.h"
#include "frontend/render/render.h"
#include "frontend/render/text_table.h"
#include "frontend/render/train_text.h"

namespace frontend {
namespace {

std::string joined(const std::vector<std::string>& names, const std::string& between) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : between) + n;
  return s;
}

std::string candidates_text(const buy_report& r) {
  return std::string(r.count == 1 ? "one gear" : "two gears") + " of " + std::to_string(r.from) +
         " to " + std::to_string(r.to) + " teeth";
}

std::string nothing_helps(const buy_report& r) {
  return r.count == 1
             ? "no gear of " + std::to_string(r.from) + " to " + std::to_string(r.to) +
                   " teeth brings a thread within or makes a pick better"
             : "no two gears of " + std::to_string(r.from) + " to " + std::to_string(r.to) +
                   " teeth bring a thread within or make a pick better";
}

}  // namespace

rendered text_report(const buy_report& r) {
  rendered out;
  std::string& s = out.out;
  s = "leadscrew:  " + describe(*r.setting.leadscrew) + "\n";
  if (!(r.setting.fixed.exact && r.setting.fixed.exact_value == fraction{1, 1}))
    s += "fixed:      " + amount_text(r.setting.fixed) + "\n";
  s += "gears:      " + std::to_string(r.setting.gears) + ", " + trains_of(r.setting.max_pairs) +
       (r.fit ? ", only those that fit" : "") + "\n";
  if (const std::string cover = cover_text(r.setting); !cover.empty())
    s += "cover:      " + cover + "\n";
  s += "accuracy:   " + short_number(r.accuracy, 6) +
       " %: the fewest pairs within it, else the nearest train\n";
  s += "threads:    " + std::to_string(r.threads) + ", " + std::to_string(r.within_before) +
       " within with the gears at hand\n";
  s += "candidates: " + candidates_text(r) + "\n\n";
  if (r.rows.empty()) {
    std::string line = nothing_helps(r);
    line[0] = 'N';
    s += line + ".\n";
    return out;
  }
  const std::vector<column> columns = {{"rank", true},  {"buy"},         {"within", true},
                                       {"gain", true},  {"pairs", true}, {"error sum", true},
                                       {"newly within"}};
  std::vector<std::vector<std::string>> rows;
  for (const buy_row& row : r.rows)
    rows.push_back({std::to_string(row.rank), teeth_text(row.teeth), std::to_string(row.within),
                    "+" + std::to_string(row.within - r.within_before),
                    std::to_string(row.pairs_sum), short_number(row.error_sum, 4) + " %",
                    joined(row.gained, ", ")});
  s += aligned_table(columns, rows);
  return out;
}

rendered csv_report(const buy_report& r) {
  rendered out;
  out.out = csv_line(
      {"rank", "teeth", "within", "within_before", "pairs_sum", "error_sum_percent", "gained"});
  for (const buy_row& row : r.rows)
    out.out +=
        csv_line({std::to_string(row.rank), teeth_text(row.teeth), std::to_string(row.within),
                  std::to_string(r.within_before), std::to_string(row.pairs_sum),
                  full_number(row.error_sum), joined(row.gained, " ")});
  if (r.rows.empty()) out.notes = "toothset: " + nothing_helps(r) + "\n";
  return out;
}

}  // namespace frontend
