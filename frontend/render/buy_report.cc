// `buy`'s report as an aligned table under a few header lines, and as CSV.
#include <iterator>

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

// The gears to buy as the table names them: a tooth count the list already
// holds as a further gear of it ("a second 66").
std::string bought_text(const buy_row& row) {
  static const char* const kNth[] = {"", "a second ", "a third ", "a fourth "};
  std::string s;
  for (std::size_t i = 0; i < row.teeth.size(); ++i) {
    const std::size_t held = i < row.held.size() ? row.held[i] : 0;
    s += (i ? ", " : "") + std::string(held < std::size(kNth) ? kNth[held] : "another ") +
         std::to_string(row.teeth[i]);
  }
  return s;
}

std::string threads_count(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " thread" : " threads");
}

// What the row brings: the threads newly within, or else how it makes the
// picks better ("fewer pairs: 3 threads").
std::string brings_text(const buy_row& row) {
  if (!row.gained.empty()) return joined(row.gained, ", ");
  std::string s;
  if (row.fewer_pairs) s = "fewer pairs: " + threads_count(row.fewer_pairs);
  if (row.nearer) s += (s.empty() ? "" : ", ") + ("nearer: " + threads_count(row.nearer));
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
  s += "gears:      " + std::to_string(r.setting.gears) + ", " +
       trains_of(r.setting.max_pairs, r.setting.fit) + "\n";
  if (const std::string cover = cover_text(r.setting); !cover.empty())
    s += "cover:      " + cover + "\n";
  if (const std::string aside = set_aside_text(r.setting.set_aside); !aside.empty())
    s += "profile:    " + aside + "\n";
  s += "accuracy:   " + short_number(r.accuracy, 6) +
       " %: the fewest pairs within it, else the nearest train\n";
  if (!r.default_series.empty()) s += "series:     " + default_series_text(r.default_series) + "\n";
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
    rows.push_back({std::to_string(row.rank), bought_text(row), std::to_string(row.within),
                    "+" + std::to_string(row.within - r.within_before),
                    std::to_string(row.pairs_sum), short_number(row.error_sum, 4) + " %",
                    brings_text(row)});
  s += aligned_table(columns, rows);
  return out;
}

rendered csv_report(const buy_report& r) {
  rendered out;
  out.out = csv_line({"rank", "teeth", "within", "within_before", "pairs_sum", "error_sum_percent",
                      "gained", "fewer_pairs", "nearer"});
  for (const buy_row& row : r.rows)
    out.out += csv_line(
        {std::to_string(row.rank), teeth_text(row.teeth), std::to_string(row.within),
         std::to_string(r.within_before), std::to_string(row.pairs_sum), full_number(row.error_sum),
         joined(row.gained, " "), std::to_string(row.fewer_pairs), std::to_string(row.nearer)});
  if (r.rows.empty()) out.notes = "toothset: " + nothing_helps(r) + "\n";
  return out;
}

}  // namespace frontend
