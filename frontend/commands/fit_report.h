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
  std::optional<double> pitch_cut;  ///< in the unit of the thread, or mm
  std::optional<pitch> thread;      ///< the thread asked for, if any
  int starts = 1;                   ///< its starts: the train cuts its lead
  std::optional<double> error_percent;
  bool exact = false;  ///< the train gives the thread's ratio exactly
  /// The gear list's profile keys that a --profile stood for (job::set_aside).
  std::vector<std::string_view> set_aside;
  bool left = false;  ///< the thread is left-hand
  /// How it turns the leadscrew, where the profile says which way is right
  /// or the thread is left-hand.
  std::optional<turning> turn = std::nullopt;
};

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_FIT_REPORT_H_
