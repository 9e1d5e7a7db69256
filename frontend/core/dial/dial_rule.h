// Where the half nut may close for a thread: the thread dial's rule, in
// exact arithmetic. One turn of the dial is N x the leadscrew's pitch L of
// carriage travel over D marks; a thread of lead P is in step again at a
// mark k marks on when k x (N x L / D) / P is whole, the least such k the
// denominator of (N x L / D) / P in lowest terms.
#ifndef TOOTHSET_FRONTEND_CORE_DIAL_DIAL_RULE_H_
#define TOOTHSET_FRONTEND_CORE_DIAL_DIAL_RULE_H_

#include <optional>

#include "frontend/core/dial/thread_dial.h"
#include "frontend/core/quantity.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// What one wheel of a dial does for one lead.
struct wheel_step {
  /// The step between marks where the thread is in step: 1 any mark, the
  /// dial's marks one mark a turn; more than the marks when the thread
  /// comes back only after more than a turn.
  fraction_term step = 1;
  /// Whether the marks repeat every turn of the dial (N x L / P whole): only
  /// then can the dial be read without counting its turns.
  bool each_turn = false;
};

/// The step of a wheel of `teeth` on a dial of `marks` marks for the lead
/// `lead_mm` with the leadscrew `leadscrew_mm`, both exact lengths in mm;
/// nothing when the arithmetic outgrows 128 bits.
std::optional<wheel_step> step_of_wheel(int teeth, int marks, const fraction& leadscrew_mm,
                                        const fraction& lead_mm);

/// The least carriage travel, in mm, after which a lead `lead_mm` is in step
/// with the leadscrew `leadscrew_mm` again: their least common multiple (127
/// mm for 1 mm on 8 TPI); nothing when it outgrows 128 bits.
std::optional<fraction> in_step_after(const fraction& leadscrew_mm, const fraction& lead_mm);

/// Where the half nut may close.
enum class half_nut {
  anywhere,     ///< the lead divides the leadscrew's pitch: at any engagement
  on_marks,     ///< on every `step`th mark of the dial, with `wheel`
  keep_closed,  ///< no mark repeats every turn: the half nut stays closed
};

/// Where the half nut may close for one thread, and why.
struct dial_verdict {
  half_nut use = half_nut::keep_closed;
  int wheel = 0;         ///< on_marks: the teeth of the wheel to use
  int step = 0;          ///< on_marks: every step-th mark, 1 to the dial's marks
  int marks = 0;         ///< the dial's marks
  bool several = false;  ///< the dial has more than one wheel to choose from
  /// The thread is metric on an inch leadscrew or inch on a metric one
  /// (module threads count as metric, diametral pitch as inch).
  bool across = false;
  /// keep_closed: the travel after which the thread comes round in step
  /// again, in mm; nothing when the lead is not an exact length (module,
  /// DP) or the figure outgrows 128 bits.
  std::optional<fraction> in_step_mm;
  /// keep_closed and the carriage is brought back by reversing the
  /// spindle: across, or where the thread never comes round in step.
  bool reverse() const { return use == half_nut::keep_closed && (across || !in_step_mm); }
};

/// Where the half nut may close on `dial` for a thread of lead `lead` with
/// the leadscrew `leadscrew`: anywhere where the lead divides the
/// leadscrew's pitch exactly; else on the marks of the wheel with the
/// least step whose marks repeat every turn (the first given of equals);
/// else keep_closed. A lead that is no exact length keeps the half nut
/// closed.
dial_verdict dial_verdict_for(const thread_dial& dial, const pitch& leadscrew, const pitch& lead);

/// The same for a lead of `lead_mm` in mm, the lead a train cuts for a
/// thread given in `unit` (which says whether it is metric or inch): a
/// train that cuts the thread's lead only nearly cuts another lead, which
/// no mark serves, and keeps the half nut closed.
dial_verdict dial_verdict_for(const thread_dial& dial, const pitch& leadscrew,
                              const quantity& lead_mm, pitch_unit unit);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_DIAL_DIAL_RULE_H_
