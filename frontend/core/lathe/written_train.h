// A train as it is written and read on the command line and in reports:
// its gears in the order they go on, a colon between two gears that mesh, a
// hyphen between two gears fixed together on one stud. "30:60-68:72" is 30
// on the axle driving 60, 68 with it on a stud driving 72 on the
// leadscrew; "20:40:80" is 20 driving 80 through an idler 40;
// "56:60:40-24:48" has an idler 60 on stud 1 and the compound 40-24 on
// stud 2; "30:127/120:60" has an idler 127 with the 120 of its compound
// part fixed to it, idle, after a slash. Written and read here alone.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_WRITTEN_TRAIN_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_WRITTEN_TRAIN_H_

#include <span>
#include <string>
#include <string_view>

#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/status.h"

namespace frontend {

/// The train of `drivers` over `driven` without idlers, as written: its
/// meshes driver:driven, each pair's driven and the next pair's driver
/// joined by "-" ("30:48-68:90"), as many pairs as the shorter side has.
std::string train_text(std::span<const int> drivers, std::span<const int> driven);

/// The arrangement as written, every idler in its place: "20:40:80",
/// "20:40:50:80" (an idler on each stud), "56:60:40-24:48" (an idler
/// before the compound), "40:20-30:25:127" (after it), "30:60-68:72",
/// "30:127/120:60" (an idler and its idle partner).
/// read_arrangement reads it back as `a`.
std::string arrangement_text(const train_arrangement& a);

/// A train as written (see the top of this file): one gear on the axle and
/// one on the leadscrew, between them at most two studs, each an idler (one
/// gear, perhaps with its idle partner after a "/") or a compound (two
/// gears joined by "-"), as a layout places them;
/// tooth counts 1 to common::kMaxTeeth, at most kMaxLayoutPairs pairs. A
/// 1-pair train may leave its idler out ("20:80"). Also read: the form of
/// a 1-pair train with its idler, or two, joined by "-" alone ("20-40-80",
/// "24-25-63-32"). When it is none of these, a usage error with the reason
/// ("not a train such as ...").
outcome<train_arrangement> read_arrangement(std::string_view text);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_WRITTEN_TRAIN_H_
