// A layout's checks in words: what each is about and, when it fails, why.
#ifndef TOOTHSET_FRONTEND_RENDER_CHECK_TEXT_H_
#define TOOTHSET_FRONTEND_RENDER_CHECK_TEXT_H_

#include <string>

#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// A shaft as a machinist names it: "the axle", "stud 1", "stud 2", "the
/// leadscrew".
std::string shaft_text(shaft_id s);

/// The check kind's name as the fit report's first column gives it:
/// "meets", "studs", "reach", "angle", "shaft", "gear", "plane", "obstacle".
std::string check_kind_text(check_kind k);

/// What `c`, a check of `l`, is about: its gears ("68 on stud 1") and then
/// its shafts ("the axle"), then its obstacles ("obstacle 1", the profile's
/// first), joined by " / "; the studs of a 3-pair train's
/// meets check as "studs 1 and 2", the studs check as "studs".
std::string subject_text(const train_layout& l, const layout_check& c);

/// Why `c`, a check of `l`, fails, by name and with its numbers to 0.1:
/// "68 on stud 1 fouls the axle: 45.0 mm between centres, needs 46.0",
/// "stud 1 out of reach: 42.5 mm from the leadscrew, at least 44.0",
/// "80 on stud 1 fouls obstacle 1: 60.0 mm from its centre, needs 67.0". Empty
/// when it holds, and for the meets check of a train of more pairs than a
/// layout places.
std::string fault_text(const train_layout& l, const layout_check& c);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_CHECK_TEXT_H_
