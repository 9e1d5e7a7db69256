/*
 * Works back from a train and the thread it cut to the one unknown of the lathe. The lead equals
 * leadscrew times box ratio times train ratio times fixed gearing, so the unknown is the lead
 * divided by the rest. Without levers, or at a box position the plate has no entry for, that is
 * the leadscrew; otherwise it is the box's ratio, which needs a known leadscrew.
 */
#include "frontend/commands/solve_command.h"

#include <algorithm>
#include <cmath>

#include "frontend/core/lathe/written_train.h"
#include "frontend/core/threads/target.h"

namespace frontend {
namespace {

// Whether the plate prints an entry at `levers`: its ratio then comes from
// the leadscrew, and cannot give it back.
bool on_the_plate(const gearbox& box, const std::string& levers) {
  return std::any_of(box.entries.begin(), box.entries.end(),
                     [&](const plate_entry& e) { return e.levers == levers; });
}

}  // namespace

command_outcome<solve_report> run_solve(const options& o, const job& j) {
  command_outcome<solve_report> out;
  solve_report& r = out.value;
  const outcome<train_arrangement> a = read_arrangement(o.train_text);
  if (!a) {
    out.result = status::usage("train \"" + o.train_text + "\": " + a.error().message);
    return out;
  }
  r.train = o.train_text;
  r.ratio = train_ratio(a->drivers, a->driven);
  r.cut = *o.cut;
  r.fixed = j.fixed;
  const quantity lead = pitch_in_mm(r.cut);
  const quantity gears = times(r.ratio, j.fixed);
  if (!o.levers) {
    if (j.box) {
      out.result = status::usage(
          "solve: on a gearbox lathe the train cuts through a lever position; give --levers POS");
      return out;
    }
    // A 1.5 mm lead cut through gears of 1/2 gives a 3 mm leadscrew.
    r.leadscrew_mm = over(lead, gears);
    return out;
  }
  // Null without a box or when the position is not found; the levers are then kept as typed and no
  // plate ratio is compared.
  const box_position* p = j.box ? find_position(*j.box, *o.levers) : nullptr;
  r.levers = p ? p->levers : *o.levers;
  if (p && !on_the_plate(*j.box, p->levers)) {
    r.leadscrew_mm = over(lead, times(gears, p->ratio));
    return out;
  }
  if (!j.leadscrew) {
    out.result = status::usage(
        "solve --levers: the box's ratio needs the leadscrew; give --leadscrew PITCH or a "
        "\"leadscrew:\" line");
    return out;
  }
  r.leadscrew = j.leadscrew;
  // A 1.5 mm lead on a 3 mm leadscrew through gears of 1/4 gives a box ratio of 2.
  r.box_ratio = over(lead, times(pitch_in_mm(*j.leadscrew), gears));
  if (p) {
    r.plate_ratio = p->ratio;
    // Two exact ratios must be equal; otherwise a relative difference under 1e-9 counts as
    // agreement, which absorbs floating-point rounding.
    r.agrees = r.box_ratio->exact && p->ratio.exact
                   ? r.box_ratio->exact_value == p->ratio.exact_value
                   : std::fabs(r.box_ratio->value / p->ratio.value - 1) < 1e-9;
  }
  return out;
}

}  // namespace frontend
