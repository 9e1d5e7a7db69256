// A quick-change gearbox as its plate describes it: the standard change
// gears, and for each lever position the thread it cuts with them (or the
// box's ratio there, given directly). From them the box's ratio at each
// position, leadscrew turns per turn of its input shaft.
#ifndef TOOTHSET_FRONTEND_CORE_GEARBOX_GEARBOX_H_
#define TOOTHSET_FRONTEND_CORE_GEARBOX_GEARBOX_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/quantity.h"
#include "frontend/core/status.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// One entry of the plate: at `levers` the box cuts `cut` with `gears`.
struct plate_entry {
  std::string levers;    ///< the lever position, words joined by one blank: "P-X A-D"
  std::string cut_text;  ///< the thread as printed, without its unit: "3-1/4"
  pitch cut;             ///< the thread
  /// The change gears the plate names for it; empty: the standard ones.
  std::optional<train_arrangement> gears;
  quantity ratio;  ///< the box's ratio this entry gives its position
};

/// One lever position of the box, and its ratio.
struct box_position {
  std::string levers;  ///< as the plate names it: "Q-X A-C"
  quantity ratio;      ///< leadscrew turns per turn of the box's input
  /// The thread the plate gives it on the standard gears; empty when the
  /// plate gives it only with other gears, or its ratio alone.
  std::optional<plate_entry> standard_entry;
};

/// A quick-change gearbox.
struct gearbox {
  train_arrangement standard;           ///< the standard change gears, as written
  quantity standard_ratio;              ///< their ratio, idlers left out
  std::vector<box_position> positions;  ///< distinct lever positions, in plate order
  std::vector<plate_entry> entries;     ///< the plate's entries, in order
};

/// The profile's lines that describe a box, as given.
struct gearbox_lines {
  std::optional<std::string> standard;  ///< "30:127:60": the standard change gears
  std::vector<std::string> plate;       ///< "P-X A-D 3 tpi", "P-X A-D 3-1/4 tpi with 30:127:65"
  std::vector<std::string> ratios;      ///< "P-X A-D 8/3": a position by its ratio
  /// Whether any line describes a box.
  bool any() const { return standard || !plate.empty() || !ratios.empty(); }
};

/// The box's lines of a profile's draft: its standard-gears:, gearbox: and
/// gearbox-ratio: lines, as given.
gearbox_lines box_lines_of(const profile_draft& draft);

/// A number as a plate prints it, "3", "11.5", "3-1/4" or "13/4", the whole
/// of `text`; nothing when it is none.
std::optional<quantity> read_plate_number(std::string_view text);

/// The box of `lines` on the leadscrew `leadscrew` behind the fixed gearing
/// `fixed`: R = lead / (leadscrew lead x fixed x standard ratio) for each
/// plate entry (with its own gears' ratio where it names them); entries of
/// one lever position are one position. Else failure::usage with one line
/// saying why: no standard gears, a line that cannot be read (naming the
/// key), no leadscrew, two entries of one position that disagree, or an
/// entry that does not agree with the plate's others ("the plate's 5-3/4 at
/// R-X B-D does not agree with its other entries"; see plate_outlier).
outcome<gearbox> settle_gearbox(const gearbox_lines& lines, const std::optional<pitch>& leadscrew,
                                const quantity& fixed);

/// The entry of `entries` that does not agree with the others, where the
/// box's levers are two words each, a ratio for the first times one for the
/// second: the entry whose ratio is off (by more than 0.2 %) from what most
/// of the rectangles of positions through its own put it at. Nothing when
/// every entry agrees.
std::optional<std::size_t> plate_outlier(const std::vector<plate_entry>& entries);

/// The position of `box` named `levers` (blanks between words as given or
/// not); nullptr when it has none.
const box_position* find_position(const gearbox& box, std::string_view levers);

/// How many gears of the train `drivers` over `driven` differ from the
/// standard's: the drivers not among its drivers and the driven not among
/// its driven, counted as many times as they stand.
int gears_changed(const train_arrangement& standard, const std::vector<int>& drivers,
                  const std::vector<int>& driven);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_GEARBOX_GEARBOX_H_
