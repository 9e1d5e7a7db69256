// What `fit` and `draw` report: one train placed on the lathe.
#ifndef TOOTHSET_FRONTEND_COMMANDS_FIT_REPORT_H_
#define TOOTHSET_FRONTEND_COMMANDS_FIT_REPORT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/lathe/turning.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// What a train cuts at one lever position of a gearbox.
struct position_cut {
  std::string levers;                   ///< as the plate names the position
  double pitch = 0.0;                   ///< in the unit of the thread asked, else the plate's
  std::optional<double> error_percent;  ///< against the thread asked, if any
  bool exact = false;                   ///< the thread asked, exactly
};

/// One train placed: what `fit` prints and `draw` draws.
struct fit_report {
  lathe_profile profile;
  std::string train;   ///< the arrangement as written, with its idlers
  std::string levers;  ///< a gearbox lathe's lever position it cuts through; empty: none
  /// The train as given, when it was given without the idlers it goes on
  /// with (or comes nearest with) and `train` added them; else empty.
  std::string given;
  train_layout layout;
  /// When `layout` does not fit because its gears do not span the axle and
  /// the leadscrew: the same gears with an idler of the list that takes
  /// them, placed (the most room), where one does.
  std::optional<train_layout> with_idler;
  double ratio = 0.0;               ///< the change gears' ratio
  std::optional<pitch> leadscrew;   ///< to tell the pitch cut
  std::optional<double> pitch_cut;  ///< in the unit of the thread, or `unit`
  std::optional<pitch> thread;      ///< the thread asked for, if any
  int starts = 1;                   ///< its starts: the train cuts its lead
  std::optional<double> error_percent;
  bool exact = false;  ///< the train gives the thread's ratio exactly
  /// Whether the profile describes the banjo and the train was placed on
  /// it; without (a gearbox described by its plate alone), `layout` is
  /// empty and only what the train cuts is told.
  bool banjo = true;
  /// Without the banjo and without --levers: what the train cuts at each
  /// lever position (with a thread, those that cut it, else the nearest).
  std::vector<position_cut> positions;
  /// The unit of `positions`' pitches, and of `pitch_cut` without a
  /// thread: the plate's at a gearbox's levers, else mm.
  pitch_unit unit = pitch_unit::mm;
  /// The gear list's profile keys that a --profile stood for (job::set_aside).
  std::vector<std::string_view> set_aside;
  bool left = false;  ///< the thread is left-hand
  /// How it turns the leadscrew, where the profile says which way is right
  /// or the thread is left-hand.
  std::optional<turning> turn = std::nullopt;
};

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_FIT_REPORT_H_
