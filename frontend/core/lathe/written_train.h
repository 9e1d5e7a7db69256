// A train as it is written and read on the command line and in reports:
// "30:60-68:72", driver:driven pairs in the order they go on, or
// "40-65-40" for one pair with its idler. Written and read here alone.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_WRITTEN_TRAIN_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_WRITTEN_TRAIN_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/status.h"

namespace frontend {

/// The train of `drivers` over `driven` as written: driver:driven pairs
/// joined by "-" in the order given ("30:48-68:90"), as many pairs as the
/// shorter side has; one pair with an `idler` (not 0) as
/// driver-idler-driven ("40-65-40").
std::string train_text(std::span<const int> drivers, std::span<const int> driven, int idler = 0);

/// The arrangement as read_arrangement takes it: train_text of its
/// drivers, driven and idler; a 1-pair train with two idlers as
/// driver-idler-idler-driven ("24-25-63-32"). A 2-pair train's idler is
/// not written (the layout's positions show it).
std::string arrangement_text(const train_arrangement& a);

/// A train as written, "30:60-68:72" (driver:driven pairs joined by "-",
/// in the order they go on, tooth counts 1 to common::kMaxTeeth, at most
/// kMaxLayoutPairs pairs), or "40-65-40" for a 1-pair train with its
/// idler, "24-25-63-32" with an idler on each of two studs; when it is
/// neither, a usage error with the reason ("not a train such as ...").
outcome<train_arrangement> read_arrangement(std::string_view text);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_WRITTEN_TRAIN_H_
