// How the thread dial's verdicts are written: the words of the dial's
// table, the short cell of a chart's column, the dial itself.
#ifndef TOOTHSET_FRONTEND_RENDER_DIAL_TEXT_H_
#define TOOTHSET_FRONTEND_RENDER_DIAL_TEXT_H_

#include <string>

#include "frontend/core/dial/dial_rule.h"
#include "frontend/core/dial/thread_dial.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// The words a machinist keeps the half nut closed by, where the dial
/// cannot be used and the carriage goes back by reversing the spindle.
inline constexpr std::string_view kKeepClosedReverse =
    "keep the half nut closed; reverse the spindle to return";

/// Where the half nut may close, in words: "anywhere", "any mark", "every
/// 2nd mark", "one mark only", "keep the half nut closed", or
/// kKeepClosedReverse.
std::string half_nut_text(const dial_verdict& v);

/// The same as a chart's column has it: "anywhere", "any mark", "every
/// 2nd", "one mark", "keep closed"; with several wheels the wheel after
/// it, "every 2nd, 42T".
std::string dial_cell(const dial_verdict& v);

/// The marks it may close on, the first it closed on counted as 1: "1 3 5
/// 7", "1 to 8", "1"; empty but on marks.
std::string marks_text(const dial_verdict& v);

/// The travel after which a thread kept closed on comes round in step
/// again: "127 mm"; empty where there is none to show.
std::string in_step_text(const dial_verdict& v);

/// The dial as a header says it: "16 teeth, 8 marks: 2 in a turn, 0.25 in
/// from mark to mark"; for several wheels "40 or 42 teeth, 1 mark: 80 or 84
/// mm a turn". Lengths in the leadscrew's own unit (inches for TPI).
std::string dial_setting_text(const thread_dial& d, const pitch& leadscrew);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_DIAL_TEXT_H_
