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
/// "meets", "studs", "reach", "angle", "shaft", "gear", "cover", "plane",
/// "obstacle", "bore".
std::string check_kind_text(check_kind k);

/// The unit of a check as the fit report writes it: "mm", "degrees",
/// "studs", "teeth", "plane".
std::string check_unit_text(check_unit u);

/// What `c` measured, in its unit: to 0.1 ("51.0"); studs, teeth and a
/// plane whole ("1").
std::string measure_text(const layout_check& c);

/// Every value `c`'s measure may take, written as its measure is: "45.0
/// to 150.0", "at least 44.0", "at most 2".
std::string bounds_text(const layout_check& c);

/// What `c`, a check of `l`, is about: its gears ("68 on stud 1") and then
/// its shafts ("the axle"), then its obstacles ("obstacle 1", the profile's
/// first), joined by " / "; the studs of a 3-pair train's
/// meets check as "studs 1 and 2", the studs check as "studs".
std::string subject_text(const train_layout& l, const layout_check& c);

/// Why `c`, a check of `l`, fails, by name and with its numbers to 0.1:
/// "68 on stud 1 fouls the axle: 45.0 mm between centres, needs 46.0",
/// "stud 1 out of reach: 42.5 mm from the leadscrew, at least 44.0", "127
/// on stud 1: more teeth than the gear cover takes, 127, at most 80", "80
/// on stud 1 fouls obstacle 1: 60.0 mm from its centre, needs 67.0". Empty
/// when it holds, and for the meets check of a train of more pairs than a
/// layout places.
std::string fault_text(const train_layout& l, const layout_check& c);

/// Why `l` does not fit, in short, by its worst check (worst_check) and
/// how far it misses, to 0.1 mm: "stud 1 out of reach by 1.0 mm: 151.0 mm
/// from the leadscrew, at most 150.0" (an angle's likewise), "55 on
/// stud 1 fouls the axle by 0.5 mm", "the gears reach 108.5 mm; the axle is
/// 120.0 mm from the leadscrew", "the axle and the leadscrew are 3.0 mm too
/// close together", "a train of 3 pairs needs 2 studs; the banjo carries
/// 1". Empty when it fits.
std::string miss_text(const train_layout& l);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_CHECK_TEXT_H_
