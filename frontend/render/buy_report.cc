// `buy`'s report as an aligned table under a few header lines, and as CSV.
#include <iterator>

#include "frontend/render/csv.h"
#include "frontend/render/render.h"
#include "frontend/render/setting_lines.h"
#include "frontend/render/text_table.h"
#include "frontend/render/train_text.h"
#include "frontend/render/turn_text.h"
#include "util/text.h"

namespace frontend {
namespace {

// The separator goes in front of a name only once some text is gathered, so an empty list gives an
// empty string and a single name stands bare.
std::string joined(const std::vector<std::string>& names, const std::string& between) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : between) + n;
  return s;
}

// The gears to buy as the table names them: a tooth count the list already
// holds as a further gear of it ("a second 66").
std::string bought_text(const buy_row& row) {
  // Indexed by how many gears of that tooth count are already held: 0 adds no words, 3 gives "a
  // fourth ", and 4 or more fall to "another " below.
  static const char* const kNth[] = {"", "a second ", "a third ", "a fourth "};
  std::string s;
  for (std::size_t i = 0; i < row.teeth.size(); ++i) {
    // `held` runs parallel to `teeth`, and an entry it lacks counts as 0. Teeth 66 and 70 with
    // held 1 and 0 read "a second 66, 70".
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
  // The inner parentheses build a std::string first, as two character pointers cannot be added.
  // With 3 and 1 the cell reads "fewer pairs: 3 threads, nearer: 1 thread"; with both 0 it is
  // empty.
  if (row.nearer) s += (s.empty() ? "" : ", ") + ("nearer: " + threads_count(row.nearer));
  return s;
}

std::string candidates_text(const buy_report& r) {
  return std::string(r.count == 1 ? "one gear" : "two gears") + " of " + std::to_string(r.from) +
         " to " + std::to_string(r.to) + " teeth";
}

// Worded without a capital or full stop because both reports use it: the text report turns it into
// a sentence, the CSV report passes it to util::message_line.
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
  std::vector<setting_line> setting =
      setting_lines(r.setting, r.accuracy, r.default_series, nullptr, false);
  // `hand` may be unset, so it is tested before it is dereferenced; without it the header has no
  // such line.
  if (r.hand) setting.push_back({"hand", hand_text(*r.hand, r.mixed_hands)});
  setting.push_back({"threads", std::to_string(r.threads) + ", " + std::to_string(r.within_before) +
                                    " within with the gears at hand"});
  setting.push_back({"candidates", candidates_text(r)});
  s = setting_text(setting) + "\n";
  if (r.rows.empty()) {
    std::string line = nothing_helps(r);
    // Relies on both wordings of nothing_helps beginning with "n"; a wording with another first
    // letter would be spoilt here.
    line[0] = 'N';
    s += line + ".\n";
    return out;
  }
  const std::vector<column> columns = {{"rank", true},  {"buy"},         {"within", true},
                                       {"gain", true},  {"pairs", true}, {"error sum", true},
                                       {"newly within"}};
  std::vector<std::vector<std::string>> rows;
  // Cells follow the order of `columns`, so the two change together. The gain is worked out here:
  // 12 within against 9 before shows "+3".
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
  // Fields follow the header's order. Numbers of threads stay bare here, and the gained names
  // share one field, parted by blanks.
  for (const buy_row& row : r.rows)
    out.out += csv_line(
        {std::to_string(row.rank), teeth_text(row.teeth), std::to_string(row.within),
         std::to_string(r.within_before), std::to_string(row.pairs_sum), full_number(row.error_sum),
         joined(row.gained, " "), std::to_string(row.fewer_pairs), std::to_string(row.nearer)});
  // The message goes to `notes`, so with no rows `out` still holds just the header line.
  if (r.rows.empty()) out.notes = util::message_line(nothing_helps(r));
  return out;
}

}  // namespace frontend
