#include "frontend/core/lathe/profile_keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace frontend {
namespace {

using d = profile_draft;
using r = profile_reader;

constexpr std::string_view kLengthUnit = "mm or in";

const std::array<profile_key, 18> kProfileKeys = {{
    {"module", r::module, "", "the gears' module", "mm", &d::module_mm},
    {"dp", r::diametral_pitch, "", "the gears' diametral pitch, in place of a module",
     "teeth per inch of pitch diameter", &d::dp},
    {"centres", r::length, "", "the distance from the driving axle to the leadscrew", kLengthUnit,
     &d::centres_mm},
    {"studs", r::stud_count, "1", "the studs on the banjo, 1 or 2", "", nullptr, nullptr,
     &d::studs},
    {"stud-reach", r::length_range, "",
     "how near and how far a stud stands from the leadscrew, as A to B, the least first",
     kLengthUnit, &d::reach_min_mm, &d::reach_max_mm},
    {"banjo-angle", r::angle_range, "-180 to 180",
     "the angles a stud can stand at about the leadscrew, counter-clockwise from the driving "
     "axle, within -180 to 180, the least first",
     "degrees", &d::angle_min_deg, &d::angle_max_deg},
    {"shaft", r::length_or_zero, "",
     "the diameter of each shaft with its nut or collar, where the shaft has no key of its own",
     kLengthUnit, &d::shaft_mm},
    {"axle-shaft", r::length_or_zero, "", "as shaft:, for the driving axle alone", kLengthUnit,
     &d::axle_shaft_mm},
    {"leadscrew-shaft", r::length_or_zero, "", "as shaft:, for the leadscrew alone", kLengthUnit,
     &d::leadscrew_shaft_mm},
    {"stud-shaft", r::length_or_zero, "", "as shaft:, for the studs alone", kLengthUnit,
     &d::stud_shaft_mm},
    {"clearance", r::length_or_zero, "1 mm",
     "the least gap between a gear's tip circle and what it must clear", kLengthUnit,
     &d::clearance_mm},
    {"axle-gear", r::tooth_count, "",
     "the teeth of a gear fixed on the driving axle, which then drives every train", "teeth",
     nullptr, nullptr, &d::axle_gear},
    {"largest-gear", r::tooth_count, "",
     "the most teeth a gear may have to go on, under the gear cover; no limit when not given",
     "teeth", nullptr, nullptr, &d::largest_gear},
    {"planes", r::plane_count, "2",
     "the gear planes the studs and shafts hold, 2 or 3, plane 1 nearest the headstock; with 2, "
     "a third pair goes back into plane 1",
     "", nullptr, nullptr, &d::planes},
    {"axle-planes", r::plane_list, "",
     "the planes the driving axle's gear may take, as plane numbers such as 1 or 1 2; every plane "
     "when not given",
     "", nullptr, nullptr, &d::axle_planes},
    {"leadscrew-planes", r::plane_list, "",
     "as axle-planes:, for the leadscrew's gear (an inner or an outer place)", "", nullptr, nullptr,
     &d::leadscrew_planes},
    {"obstacle", r::obstacle, "",
     "a round body beside the gears as X Y D, its centre (the leadscrew at 0 0, the axle at 0 "
     "and the centres, x to the right seen from the gear end) and its diameter, then planes P "
     "for the planes it stands in (every plane when not said); no gear of those planes comes "
     "nearer than the clearance; one line each",
     kLengthUnit, nullptr, nullptr, nullptr, true},
    {"thread-dial", r::thread_dial, "",
     "the thread dial: the teeth of its worm wheel (or of each wheel it can take, the one to use "
     "named by toothset dial), then the marks on its face, as 16 teeth 8 marks or 40 42 teeth 8 "
     "marks",
     ""},
}};

// The edits that turn `a` into `b`: a letter put in, taken out or
// changed, or two letters side by side swapped.
std::size_t edits_between(std::string_view a, std::string_view b) {
  // rows[i][j]: the edits between the first i letters of a and the first j of b.
  std::vector<std::vector<std::size_t>> rows(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) rows[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) rows[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t e =
          std::min({rows[i - 1][j] + 1, rows[i][j - 1] + 1, rows[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        e = std::min(e, rows[i - 2][j - 2] + 1);
      rows[i][j] = e;
    }
  }
  return rows[a.size()][b.size()];
}

constexpr std::size_t kMostEdits = 2;

}  // namespace

std::span<const profile_key> profile_keys() { return kProfileKeys; }

const profile_key* find_profile_key(std::string_view key) {
  for (const profile_key& k : kProfileKeys)
    if (k.key == key) return &k;
  return nullptr;
}

bool is_profile_key(std::string_view key) { return find_profile_key(key) != nullptr; }

std::string profile_key_line(const profile_key& k) {
  std::string s(k.meaning);
  if (!k.unit.empty()) s += " (" + std::string(k.unit) + ")";
  if (!k.default_value.empty()) s += "; default " + std::string(k.default_value);
  return s;
}

std::optional<std::size_t> edits_to_key(std::string_view word, std::string_view key) {
  // Each edit changes the length by one at most.
  const std::size_t apart =
      word.size() > key.size() ? word.size() - key.size() : key.size() - word.size();
  if (apart > kMostEdits) return std::nullopt;
  const std::size_t e = edits_between(word, key);
  if (e > kMostEdits || 2 * e >= key.size()) return std::nullopt;
  return e;
}

std::optional<std::string_view> nearest_profile_key(std::string_view word) {
  std::optional<std::string_view> nearest;
  std::size_t least = kMostEdits + 1;
  for (const profile_key& k : kProfileKeys) {
    const std::optional<std::size_t> e = edits_to_key(word, k.key);
    if (e && *e < least) {
      least = *e;
      nearest = k.key;
    }
  }
  return nearest;
}

}  // namespace frontend
