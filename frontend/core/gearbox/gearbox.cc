/*
 * Builds a gearbox from profile lines and answers questions about its lever positions and change
 * gears. box_lines_of picks the lines out of a draft, and settle_gearbox reads the standard gears
 * first, because each plate entry without its own train needs them for its ratio. The entries are
 * then gathered into positions, checked against each other, and joined by the positions given by
 * ratio alone. The first fault stops the work with a usage status, so a returned box has at least
 * one position.
 */
#include "frontend/core/gearbox/gearbox.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/limits.h"
#include "frontend/core/lathe/written_train.h"
#include "frontend/core/threads/target.h"
#include "util/chars.h"
#include "util/text.h"

namespace frontend {
namespace {

using util::quoted;

// How far apart two ratios of one box may be and still agree: a plate's
// printed values are rounded, but an entry off by 1 % is a fault.
constexpr double kPlateTolerance = 0.002;

// The difference is relative to `b`: 1.001 agrees with 1, while 1.01 does not.
bool agree(double a, double b) { return std::fabs(a / b - 1.0) <= kPlateTolerance; }

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && util::is_space(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !util::is_space(text[end])) ++end;
    // Trailing blanks leave `end` equal to `i`, and without this test they would add an empty
    // word.
    if (end > i) words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

// Takes the words from `from` up to but not including `to`. Joining with one blank gives lever
// names a single spelling, which lets gather compare them as plain strings.
std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to; ++i) s += (i > from ? " " : "") + words[i];
  return s;
}

// A thread as a plate prints it, "3-1/4 tpi", "3tpi" or "1.5 mm", in the
// last words of `words` before `end`; `at` is set to its first word.
std::optional<pitch> plate_thread(const std::vector<std::string>& words, std::size_t end,
                                  std::size_t& at, std::string& number) {
  // The two-word form is tried first. For P-X A-D 3tpi it sees A-D and 3tpi, finds no unit and
  // moves on; the one-word form then splits 3tpi into 3 and tpi, and `at` becomes 2.
  for (std::size_t n : {std::size_t{2}, std::size_t{1}}) {
    if (end < n + 1) continue;  // the levers need a word too
    std::string text = n == 2 ? words[end - 2] : words[end - 1];
    std::string unit = n == 2 ? util::lower(words[end - 1]) : "";
    if (n == 1) {
      const std::size_t u = text.find_first_not_of("0123456789./-");
      // No other character means there is no unit, and one at the very start means there is no
      // number.
      if (u == std::string::npos || u == 0) continue;
      unit = util::lower(text.substr(u));
      text = text.substr(0, u);
    }
    if (unit != "tpi" && unit != "mm") continue;
    const std::optional<quantity> q = read_plate_number(text);
    if (!q) continue;
    at = end - n;
    number = text;
    return pitch{unit == "tpi" ? pitch_unit::tpi : pitch_unit::mm, *q};
  }
  return std::nullopt;
}

// The box's ratio for an entry: its lead over the leadscrew's, the fixed
// gearing and the gears' ratio.
quantity box_ratio(const pitch& cut, const pitch& leadscrew, const quantity& fixed,
                   const quantity& gears) {
  // For 4 tpi on an 8 tpi leadscrew, with fixed gearing 1 and gears of 1/2, the lead is twice the
  // leadscrew's and the box's ratio is 2 / (1/2) = 4.
  return over(pitch_in_mm(cut), times(times(pitch_in_mm(leadscrew), fixed), gears));
}

quantity ratio_of(const train_arrangement& a) { return train_ratio(a.drivers, a.driven); }

outcome<plate_entry> read_entry(std::string_view line, const pitch& leadscrew,
                                const quantity& fixed, const train_arrangement& standard) {
  const auto refused = [&](std::string why) {
    return status::usage("gearbox: " + quoted(line) + " " + why);
  };
  const std::vector<std::string> words = words_of(line);
  plate_entry e;
  std::size_t end = words.size();
  const auto with = std::find(words.begin(), words.end(), "with");
  if (with != words.end()) {
    if (with + 2 != words.end()) return refused("is not ... with TRAIN, one train after with");
    outcome<train_arrangement> g = read_arrangement(*(with + 1));
    if (!g) return refused("names a train that cannot be read: " + g.error().message);
    e.gears = std::move(*g);
    // The thread is searched for before "with", so the train's text cannot be taken for part of
    // it.
    end = static_cast<std::size_t>(with - words.begin());
  }
  std::size_t at = 0;
  const std::optional<pitch> cut = plate_thread(words, end, at, e.cut_text);
  if (!cut) return refused("is not a lever position and a thread such as P-X A-D 3 tpi");
  e.cut = *cut;
  e.levers = joined(words, 0, at);
  // Dividing by the gears really used makes entries of one position comparable: 3 tpi with 30
  // driving 60 and 3-1/4 tpi with 30 driving 65 give the same box ratio, since lead and train both
  // shrink by 12/13.
  e.ratio = box_ratio(e.cut, leadscrew, fixed, ratio_of(e.gears ? *e.gears : standard));
  return e;
}

outcome<box_position> read_ratio_line(std::string_view line) {
  const std::vector<std::string> words = words_of(line);
  // The last word is the ratio and at least one word must remain for the levers: P-X A-D 8/3 gives
  // the position P-X A-D the ratio 8/3.
  if (words.size() >= 2) {
    const number_reading r = read_number(words.back());
    if (r.error == number_error::none)
      return box_position{joined(words, 0, words.size() - 1), r.value, {}};
  }
  return status::usage("gearbox-ratio: " + quoted(line) +
                       " is not a lever position and its ratio such as P-X A-D 8/3");
}

std::string entry_name(const plate_entry& e) { return e.cut_text + " at " + e.levers; }

// The standard gears with one of them changed so that they cut `e` at
// the position where they cut `standard`, as the plate may print it; empty
// when no one gear does.
std::string other_gears(const gearbox& box, const plate_entry& standard, const plate_entry& e) {
  // For 3-1/4 tpi where the standard gears cut 3 tpi, k is 12/13. A driven gear of 60 then becomes
  // 60 x 13 / 12 = 65, while a driver of 30 would need 30 x 12 / 13, which is not whole and is
  // passed over.
  const quantity k = over(pitch_in_mm(e.cut), pitch_in_mm(standard.cut));
  if (!k.exact) return {};
  const fraction_term a = k.exact_value.num, b = k.exact_value.den;
  // A driven gear of t teeth for one of x cuts t / x as much: x = t b / a.
  const auto changed = [&](std::vector<int>& side, bool driven) -> std::string {
    for (int& t : side) {
      const fraction_term top = static_cast<fraction_term>(t) * (driven ? b : a);
      const fraction_term under = driven ? a : b;
      if (top % under != 0 || top / under > static_cast<fraction_term>(common::kMaxTeeth)) continue;
      const int was = t;
      t = static_cast<int>(top / under);
      if (t == was) continue;
      // The new train starts as a copy of the standard one and has only the changed side replaced;
      // `t` is then put back, so `side` leaves the call as it came.
      train_arrangement with = box.standard;
      (driven ? with.driven : with.drivers) = side;
      t = was;
      return arrangement_text(with);
    }
    return {};
  };
  std::vector<int> driven = box.standard.driven, drivers = box.standard.drivers;
  if (std::string s = changed(driven, true); !s.empty()) return s;
  return changed(drivers, false);
}

// Why two entries of one position on the standard gears cannot both be:
// the plate names other gears for one, which the program can offer.
std::string two_on_standard(const gearbox& box, const plate_entry& standard, const plate_entry& e) {
  std::string s = "gearbox: the plate's " + e.cut_text + " and " + standard.cut_text + " at " +
                  e.levers + " differ on the standard gears";
  // The gears are worked out for `e`, the later of the two entries, so the line offered in the
  // message is a replacement for that entry's own line.
  const std::string gears = other_gears(box, standard, e);
  if (gears.empty()) return s + "; give the gears the plate names for one of them (with TRAIN)";
  return s + "; with " + gears + " they are one position (gearbox: " + e.levers + " " + e.cut_text +
         " " + unit_name(e.cut.unit) + " with " + gears + ")";
}

// The entries by position: the standard ones first, each entry with other
// gears then found as its position; the positions in plate order.
status gather(gearbox& box) {
  // Two passes let a standard entry set its position's ratio even where the plate lists an entry
  // with other gears earlier. They also mean that each position met in the first pass has a
  // standard_entry, which the dereference below relies on.
  for (bool standard : {true, false}) {
    for (const plate_entry& e : box.entries) {
      // Skips entries with their own gears in the first pass and those without in the second.
      if (e.gears.has_value() == standard) continue;
      auto p = std::find_if(box.positions.begin(), box.positions.end(),
                            [&](const box_position& q) { return q.levers == e.levers; });
      if (p == box.positions.end()) {
        box.positions.push_back({e.levers, e.ratio, {}});
        if (standard) box.positions.back().standard_entry = e;
      } else if (!agree(p->ratio.value, e.ratio.value)) {
        if (standard) return status::usage(two_on_standard(box, *p->standard_entry, e));
        return status::usage("gearbox: the plate's " + entry_name(e) +
                             " does not agree with its other entries");
      }
    }
  }
  // The passes can put positions out of plate order, so they are sorted by the index of their
  // first entry. This needs each position to come from an entry, which holds because the ratio
  // lines are added only after gather.
  const auto first_entry = [&](const box_position& q) {
    return std::find_if(box.entries.begin(), box.entries.end(),
                        [&](const plate_entry& e) { return e.levers == q.levers; }) -
           box.entries.begin();
  };
  std::stable_sort(box.positions.begin(), box.positions.end(),
                   [&](const box_position& x, const box_position& y) {
                     return first_entry(x) < first_entry(y);
                   });
  return status::done();
}

}  // namespace

gearbox_lines box_lines_of(const profile_draft& draft) {
  gearbox_lines l;
  if (const profile_value* v = draft.find("standard-gears"); v && !v->lines.empty())
    l.standard = v->lines.front();
  if (const profile_value* v = draft.find("gearbox")) l.plate = v->lines;
  if (const profile_value* v = draft.find("gearbox-ratio")) l.ratios = v->lines;
  return l;
}

std::optional<quantity> read_plate_number(std::string_view text) {
  const number_reading r = read_mixed_number(text);
  if (r.error != number_error::none) return std::nullopt;
  return r.value;
}

std::optional<std::size_t> plate_outlier(const std::vector<plate_entry>& entries) {
  // Keyed by first and second lever word. emplace keeps the value already there, so the standard
  // entries, put in first, are not replaced by later ones.
  std::map<std::pair<std::string, std::string>, double> ratio;
  std::vector<std::pair<std::string, std::string>> where;
  for (const plate_entry& e : entries) {
    const std::vector<std::string> w = words_of(e.levers);
    // One entry whose levers are not two words turns the whole check off, as the ratios then
    // cannot be laid out as a table.
    if (w.size() != 2) return std::nullopt;
    where.emplace_back(w[0], w[1]);
  }
  // A position's ratio is its first standard entry's, else its first.
  for (bool standard : {true, false})
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (!entries[i].gears == standard) ratio.emplace(where[i], entries[i].ratio.value);
  std::optional<std::size_t> worst;
  double worst_share = 0.5;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [a, b] = where[i];
    int agreeing = 0, not_agreeing = 0;
    for (const auto& [other, r_other] : ratio) {
      const auto& [a2, b2] = other;
      // A position sharing a lever with this one spans no rectangle.
      if (a2 == a || b2 == b) continue;
      const auto across = ratio.find({a, b2}), down = ratio.find({a2, b});
      if (across == ratio.end() || down == ratio.end()) continue;
      // If each ratio is a factor for the first lever times one for the second, this corner
      // follows from the other three: 2 across, 3 down and 1.5 opposite predict 2 x 3 / 1.5 = 4.
      // The entry's own ratio takes no part.
      const double predicted = across->second * down->second / r_other;
      (agree(predicted, entries[i].ratio.value) ? agreeing : not_agreeing) += 1;
    }
    // The floor of 1.0 avoids 0 / 0 for an entry without a complete rectangle.
    const double share = not_agreeing / std::max(1.0, double(agreeing + not_agreeing));
    // One bad rectangle cannot tell which corner is wrong, so two are needed, and more than half
    // must disagree. In a full 3 by 3 plate with one wrong entry, that entry fails 4 of 4
    // rectangles, while one in its row or column fails 2 of 4 and is not blamed. Of equal shares
    // the first stays.
    if (not_agreeing >= 2 && share > worst_share) {
      worst = i;
      worst_share = share;
    }
  }
  return worst;
}

outcome<gearbox> settle_gearbox(const gearbox_lines& lines, const std::optional<pitch>& leadscrew,
                                const quantity& fixed) {
  if (!lines.standard)
    return status::usage(
        "gearbox: no standard change gears; give a \"standard-gears:\" line such as 30:127:60");
  gearbox box;
  outcome<train_arrangement> standard = read_arrangement(util::trim(*lines.standard));
  if (!standard)
    return status::usage("standard-gears: " + quoted(*lines.standard) + ": " +
                         standard.error().message);
  box.standard = std::move(*standard);
  box.standard_ratio = ratio_of(box.standard);
  // Only plate lines need the leadscrew, so a box given by ratios alone passes without one. The
  // loop below dereferences it on the strength of this check.
  if (!lines.plate.empty() && !leadscrew)
    return status::usage(
        "gearbox: a plate's threads need the leadscrew; give a \"leadscrew:\" line");
  for (const std::string& line : lines.plate) {
    outcome<plate_entry> e = read_entry(line, *leadscrew, fixed, box.standard);
    if (!e) return e.error();
    box.entries.push_back(std::move(*e));
  }
  // Entries of one position first: two on the standard gears there are
  // told apart from a misprint.
  if (status s = gather(box); !s.ok()) return s;
  if (const std::optional<std::size_t> odd = plate_outlier(box.entries))
    return status::usage("gearbox: the plate's " + entry_name(box.entries[*odd]) +
                         " does not agree with its other entries");
  for (const std::string& line : lines.ratios) {
    outcome<box_position> p = read_ratio_line(line);
    if (!p) return p.error();
    // Catches a repeat of a plate position as well as of an earlier ratio line, ignoring case.
    if (find_position(box, p->levers))
      return status::usage("gearbox-ratio: " + quoted(line) + " gives " + p->levers +
                           " a second time");
    box.positions.push_back(std::move(*p));
  }
  if (box.positions.empty())
    return status::usage(
        "gearbox: no lever position; give \"gearbox:\" lines such as P-X A-D 3 tpi");
  return box;
}

// Rejoins the words with single blanks and ignores case. The pointer returned refers into
// box.positions, so it must not be kept across a change to that vector or beyond the life of the
// box.
const box_position* find_position(const gearbox& box, std::string_view levers) {
  const std::string wanted = joined(words_of(levers), 0, words_of(levers).size());
  for (const box_position& p : box.positions)
    if (util::lower(p.levers) == util::lower(wanted)) return &p;
  return nullptr;
}

int gears_changed(const train_arrangement& standard, const std::vector<int>& drivers,
                  const std::vector<int>& driven) {
  // `have` is a copy from which each match is erased, so one standard gear can answer for only one
  // wanted gear: 30 and 30 against a single 30 counts 1. Standard gears the train leaves out are
  // not counted.
  const auto missing = [](std::vector<int> have, const std::vector<int>& want) {
    int n = 0;
    for (int t : want) {
      const auto at = std::find(have.begin(), have.end(), t);
      if (at == have.end())
        ++n;
      else
        have.erase(at);
    }
    return n;
  };
  return missing(standard.drivers, drivers) + missing(standard.driven, driven);
}

}  // namespace frontend
