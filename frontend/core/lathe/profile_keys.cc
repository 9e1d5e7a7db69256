/*
 * Holds the table that describes each key of a lathe profile, and answers questions about keys by
 * scanning it. A row ties a key's name to the reader for its text, its bounds, the lathe_profile
 * member it fills and the words shown to a user. The lookups, the list of needed keys, the help
 * line and the spelling suggestion are all derived from these rows, so none of them keeps a list
 * of its own. The table is constant and nothing here changes state.
 */
#include "frontend/core/lathe/profile_keys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/limits.h"
#include "frontend/core/lathe/train_layout.h"
#include "util/edits.h"

namespace frontend {
namespace {

using p = lathe_profile;
using r = profile_reader;
using g = profile_group;

// Shown to the user as the unit of each key that takes lengths; it is text for the help line and
// converts nothing.
constexpr std::string_view kLengthUnit = "mm or in";

// The bounds the rows share.
constexpr profile_bounds kLength{.least = 0, .least_taken = false, .lathe_most = kMostLengthMm};
// Differs from kLength in leaving least_taken alone, so that 0 can be given: a clearance of 0 is a
// sensible value, while centres or a reach of 0 are not.
constexpr profile_bounds kLengthOrZero{.least = 0, .lathe_most = kMostLengthMm};
// Starts at 1 because 0 in axle_gear, largest_gear and smallest_gear already means that the key
// was not given; a 0 taken from the text could not be told from that.
constexpr profile_bounds kTeeth{.least = 1, .lathe_most = common::kMaxTeeth};
// Bounds the plane numbers as written, 1 to 3, and not the plane_set they make: planes 1 and 3
// make the set 5, which is above the most. A plane within these bounds but beyond the lathe's own
// count is refused in settle_profile, where both values are known.
constexpr profile_bounds kPlaneNumbers{.least = 1, .most = kMaxPlanes};
// The most meshes a train of the layouts has: its pairs and two idlers.
constexpr double kMostMeshes = kMaxLayoutPairs + 2;
// One text for the three shaft rows, because a single shaft: line supplies whichever of them is
// missing.
constexpr std::string_view kShaftNeeded =
    "give the diameter of each shaft with its nut or collar (shaft: 16 mm), or axle-shaft:, "
    "leadscrew-shaft: and stud-shaft:";

// The order of the rows matters: the profile is written out in it, and the earlier row wins a tie
// in nearest_profile_key. A row with needed text must get a value from its own key, from the key
// it stands in for or from another of its group. A default_value repeats as text the initial value
// of the member in lathe_profile (clearance "1 mm" and 1.0, planes "2" and 2), so change both
// together. Only module: carries the needed text of its group, which keeps dp: from being asked
// for as well.
const profile_key kProfileKeys[] = {
    {.key = "module",
     .reader = r::module,
     .field = &p::module_mm,
     .bounds = {.least = 0, .least_taken = false, .lathe_most = kMostModuleMm},
     .meaning = "the gears' module",
     .unit = "mm",
     .sample = "1",
     .group = g::size,
     .needed = "give the gears' module (module: 1) or diametral pitch (dp: 24)"},
    {.key = "dp",
     .reader = r::diametral_pitch,
     .field = &p::dp,
     .bounds = {.least = 0, .least_taken = false, .lathe_least = 1},
     .meaning = "the gears' diametral pitch, in place of a module",
     .unit = "teeth per inch of pitch diameter",
     .sample = "24",
     .group = g::size},
    {.key = "centres",
     .reader = r::length,
     .field = &p::centres_mm,
     .bounds = kLength,
     .meaning = "the distance from the driving axle to the leadscrew",
     .unit = kLengthUnit,
     .sample = "82 mm",
     .needed = "give the distance from the driving axle to the leadscrew"},
    {.key = "studs",
     .reader = r::stud_count,
     .field = &p::studs,
     .bounds = {.least = 1, .most = 2},
     .default_value = "1",
     .meaning = "the studs on the banjo, 1 or 2",
     .sample = "1"},
    {.key = "stud-reach",
     .reader = r::length_range,
     .field = std::pair{&p::reach_min_mm, &p::reach_max_mm},
     .bounds = kLength,
     .meaning = "how near and how far a stud stands from the leadscrew, as A to B, the least first",
     .unit = kLengthUnit,
     .sample = "44 to 110 mm",
     .needed =
         "give how near and how far a stud stands from the leadscrew (stud-reach: 40 to 115 mm)"},
    {.key = "banjo-angle",
     .reader = r::angle_range,
     .field = std::pair{&p::angle_min_deg, &p::angle_max_deg},
     .bounds = {.least = -180, .most = 180},
     .default_value = "-180 to 180",
     .meaning = "the angles a stud can stand at about the leadscrew, counter-clockwise from the "
                "driving axle, within -180 to 180, the least first",
     .unit = "degrees",
     .sample = "-30 to 120"},
    // No field: it stands in for each shaft without a key of its own.
    {.key = "shaft",
     .reader = r::length_or_zero,
     .bounds = kLengthOrZero,
     .meaning =
         "the diameter of each shaft with its nut or collar, where the shaft has no key of its own",
     .unit = kLengthUnit,
     .sample = "12 mm"},
    {.key = "axle-shaft",
     .reader = r::length_or_zero,
     .field = &p::axle_shaft_mm,
     .bounds = kLengthOrZero,
     .meaning = "as shaft:, for the driving axle alone",
     .unit = kLengthUnit,
     .sample = "16 mm",
     .needed = kShaftNeeded,
     .stands_in = "shaft"},
    {.key = "leadscrew-shaft",
     .reader = r::length_or_zero,
     .field = &p::leadscrew_shaft_mm,
     .bounds = kLengthOrZero,
     .meaning = "as shaft:, for the leadscrew alone",
     .unit = kLengthUnit,
     .sample = "12 mm",
     .needed = kShaftNeeded,
     .stands_in = "shaft"},
    {.key = "stud-shaft",
     .reader = r::length_or_zero,
     .field = &p::stud_shaft_mm,
     .bounds = kLengthOrZero,
     .meaning = "as shaft:, for the studs alone",
     .unit = kLengthUnit,
     .sample = "12 mm",
     .needed = kShaftNeeded,
     .stands_in = "shaft"},
    {.key = "clearance",
     .reader = r::length_or_zero,
     .field = &p::clearance_mm,
     .bounds = kLengthOrZero,
     .default_value = "1 mm",
     .meaning = "the least gap between a gear's tip circle and what it must clear",
     .unit = kLengthUnit,
     .sample = "1 mm"},
    {.key = "axle-gear",
     .reader = r::tooth_count,
     .field = &p::axle_gear,
     .bounds = kTeeth,
     .meaning = "the teeth of a gear fixed on the driving axle, which then drives every train",
     .unit = "teeth",
     .sample = "20"},
    {.key = "largest-gear",
     .reader = r::tooth_count,
     .field = &p::largest_gear,
     .bounds = kTeeth,
     .meaning =
         "the most teeth a gear may have to go on, under the gear cover; no limit when not given",
     .unit = "teeth"},
    {.key = "smallest-gear",
     .reader = r::tooth_count,
     .field = &p::smallest_gear,
     .bounds = kTeeth,
     .meaning = "the fewest teeth a gear may have to go on, its root circle clear of the shaft it "
                "sits on; the gear list's smallest when not given",
     .unit = "teeth",
     .sample = "20"},
    {.key = "planes",
     .reader = r::plane_count,
     .field = &p::planes,
     .bounds = {.least = 2, .most = kMaxPlanes},
     .default_value = "2",
     .meaning = "the gear planes the studs and shafts hold, 2 or 3, plane 1 nearest the headstock; "
                "with 2, a third pair goes back into plane 1"},
    {.key = "axle-planes",
     .reader = r::plane_list,
     .field = &p::axle_planes,
     .bounds = kPlaneNumbers,
     .meaning = "the planes the driving axle's gear may take, as plane numbers such as 1 or 1 2; "
                "every plane when not given"},
    {.key = "leadscrew-planes",
     .reader = r::plane_list,
     .field = &p::leadscrew_planes,
     .bounds = kPlaneNumbers,
     .meaning = "as axle-planes:, for the leadscrew's gear (an inner or an outer place)"},
    {.key = "obstacle",
     .reader = r::obstacle,
     .field = &p::obstacles,
     .bounds = kLength,
     .meaning = "a round body beside the gears as X Y D, its centre (the leadscrew at 0 0, the "
                "axle at 0 and the centres, x to the right seen from the gear end) and its "
                "diameter, then planes P for the planes it stands in (every plane when not said) "
                "or behind (behind the gears); no gear of those planes, and no stud's shaft, comes "
                "nearer than the clearance; one line each",
     .unit = kLengthUnit,
     .repeatable = true},
    {.key = "posts",
     .reader = r::posts,
     .field = &p::posts_one_slot,
     .bounds = {.least = 0, .most = 1},
     .meaning = "how two studs stand: free, each swung on its own (when not given), or one "
                "slot, two posts in one straight slot of a bar that swings about the leadscrew, "
                "both on one line through its centre",
     .sample = "one slot"},
    {.key = "right-hand",
     .reader = r::mesh_count,
     .field = &p::right_hand,
     .bounds = {.least = 1, .most = kMostMeshes},
     .meaning = "how many meshes a train has that cuts a right-hand thread with the reverse lever "
                "in its usual place, or such a train as written (40:65:40); trains whose meshes "
                "differ by an odd number turn the leadscrew the other way",
     .sample = "2"},
    {.key = "tumbler",
     .reader = r::yes_no,
     .field = &p::tumbler,
     .bounds = {.least = 0, .most = 1},
     .meaning = "yes where a tumbler (a reverse lever) can turn the leadscrew the other way, no "
                "where it cannot; no when not given",
     .sample = "yes"},
    {.key = "thread-dial",
     .reader = r::thread_dial,
     .field = &p::dial,
     .meaning = "the thread dial: the teeth of its worm wheel (or of each wheel it can take, the "
                "one to use named by toothset dial), then the marks on its face, as 16 teeth 8 "
                "marks or 40 42 teeth 8 marks",
     .sample = "16 teeth 8 marks"},
    {.key = "standard-gears",
     .reader = r::train,
     .field = &p::box_standard,
     .meaning = "a quick-change gearbox's standard change gears, the ones its plate is for, as a "
                "train is written: 30:127:60 (the 127 an idler)",
     .sample = "30:127:60"},
    {.key = "gearbox",
     .reader = r::text_line,
     .field = &p::box_plate,
     .meaning = "one entry of the gearbox's plate: the lever position in the plate's words, the "
                "thread it cuts on the standard gears as printed, and with TRAIN where the plate "
                "names other change gears for it, as P-X A-D 3 tpi or P-X A-D 3-1/4 tpi with "
                "30:127:65; one line each",
     .sample = "P-X A-D 3 tpi",
     .repeatable = true},
    {.key = "gearbox-ratio",
     .reader = r::text_line,
     .field = &p::box_ratios,
     .meaning = "a lever position of the gearbox by its ratio, leadscrew turns per turn of the "
                "box's input, as B1 1/4; one line each",
     .sample = "B1 1/4",
     .repeatable = true},
};

}  // namespace

// The table lasts for the whole run, so the span, the row pointers and the key names handed out
// here stay valid.
std::span<const profile_key> profile_keys() { return kProfileKeys; }

// Takes the exact name without its colon: "studs" is found, while "studs:" and "Studs" give null.
const profile_key* find_profile_key(std::string_view key) {
  for (const profile_key& k : kProfileKeys)
    if (k.key == key) return &k;
  return nullptr;
}

// Builds the phrase that tells a user which lines a profile cannot do without. From the present
// rows it is "module: (or dp:), centres:, stud-reach: and shaft: lines".
std::string needed_profile_keys() {
  std::vector<std::string> named;
  for (const profile_key& k : kProfileKeys) {
    // Skips optional keys. It skips dp: too, which still appears as the alternative to module:
    // through their shared group.
    if (k.needed.empty()) continue;
    std::string name = std::string(k.stands_in.empty() ? k.key : k.stands_in) + ":";
    // The other ways of giving its value: a dp for a module.
    for (const profile_key& other : kProfileKeys)
      if (&other != &k && k.group != profile_group::own && other.group == k.group)
        name += " (or " + std::string(other.key) + ":)";
    // The three shaft rows all arrive here as "shaft:"; only the first is kept. The scan leaves
    // the names in table order, which sorting would lose.
    if (std::find(named.begin(), named.end(), name) == named.end()) named.push_back(name);
  }
  std::string s;
  // Testing for the first name before the last keeps a lone name free of "and"; with four names
  // the separators are a comma, a comma and "and".
  for (std::size_t i = 0; i < named.size(); ++i)
    s += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
  return s + " lines";
}

bool is_profile_key(std::string_view key) { return find_profile_key(key) != nullptr; }

// Joins the meaning with the unit and the default where the row has them: studs gives "the studs
// on the banjo, 1 or 2; default 1", and clearance ends in "(mm or in); default 1 mm".
std::string profile_key_line(const profile_key& k) {
  std::string s(k.meaning);
  if (!k.unit.empty()) s += " (" + std::string(k.unit) + ")";
  if (!k.default_value.empty()) s += "; default " + std::string(k.default_value);
  return s;
}

// Suggests a key for a word that is not one, by the fewest edits. The result views the table's own
// text and not the word, so it may outlive the argument.
std::optional<std::string_view> nearest_profile_key(std::string_view word) {
  std::optional<std::string_view> nearest;
  std::size_t least = SIZE_MAX;
  for (const profile_key& k : kProfileKeys) {
    const std::optional<std::size_t> e = util::edits_to_name(word, k.key);
    // A key for which edits_to_name gives no count is passed over, and if that holds for every key
    // the result is empty. The strict comparison keeps the earlier of two equally near keys;
    // starting from SIZE_MAX lets the first count in.
    if (e && *e < least) {
      least = *e;
      nearest = k.key;
    }
  }
  return nearest;
}

}  // namespace frontend
