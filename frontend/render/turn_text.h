// How a report says which way its trains turn the leadscrew: the turns
// column's cell and the hand: line above the table.
#ifndef TOOTHSET_FRONTEND_RENDER_TURN_TEXT_H_
#define TOOTHSET_FRONTEND_RENDER_TURN_TEXT_H_

#include <string>

#include "frontend/commands/report.h"
#include "frontend/core/lathe/turning.h"

namespace frontend {

/// A train's cell of the turns column: "right-hand" or "left-hand", the
/// hand it cuts as set up; "flip the tumbler" where the tumbler must turn it
/// round; "3 meshes" where the profile does not say which way is right.
std::string turn_cell(const turning& t, bool left);

/// How `fit` says it: the cell's words, and where the train turns the
/// wrong way with no tumbler to turn it round, "right-hand: the wrong way
/// for a left-hand thread, and no tumbler turns it round".
std::string turn_line(const turning& t, bool left);

/// Whether some of the chart's threads are left-hand and some not.
bool mixed_hands(const chart_report& r);

/// The hand: line of a report: the thread's hand and what the report does
/// with trains that turn the other way; `mixed` where some threads are
/// left-hand and some not.
std::string hand_text(const hand_setting& h, bool mixed);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_TURN_TEXT_H_
