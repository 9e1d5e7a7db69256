/*
 * Words the direction in which a train turns the leadscrew, for a table cell, a single line and a
 * report's header; turn_line extends the text that turn_cell gives.
 */
#include "frontend/render/turn_text.h"

namespace frontend {

std::string turn_cell(const turning& t, bool left) {
  if (!t.known) return std::to_string(t.meshes) + (t.meshes == 1 ? " mesh" : " meshes");
  if (t.flip) return "flip the tumbler";
  // Turning the wrong way cuts the opposite hand, so the two flags agree exactly when the thread
  // comes out left-hand: wrong way (false) for a right-hand thread (left false) gives "left-hand".
  const bool cuts_left = t.right_way == left;
  return cuts_left ? "left-hand" : "right-hand";
}

std::string turn_line(const turning& t, bool left) {
  const std::string cell = turn_cell(t, left);
  if (!t.known || t.right_way || t.flip) return cell;
  return cell + ": the wrong way for a " + (left ? "left" : "right") +
         "-hand thread, and no tumbler turns it round";
}

bool mixed_hands(const chart_report& r) {
  // An empty chart gives false without reaching front().
  for (const chart_row& row : r.rows)
    if (row.left != r.rows.front().left) return true;
  return false;
}

std::string hand_text(const hand_setting& h, bool mixed) {
  std::string s = mixed ? "each thread's own" : h.left ? "left-hand" : "right-hand";
  if (!h.known)
    return s + "; no right-hand: line says which way a train must turn: its meshes counted";
  // Must come before the plain leaves_out case, which promises an extra idler that needs a banjo
  // to carry it.
  if (h.leaves_out && !h.banjo)
    return s + "; no tumbler, and no banjo in the profile to put an idler more on: a train " +
           "that turns the leadscrew the other way is left out";
  if (h.leaves_out)
    return s + "; no tumbler: a train that turns the leadscrew the other way takes an idler " +
           "more, or is left out";
  return s + "; flip the tumbler where a train turns the leadscrew the other way";
}

}  // namespace frontend
