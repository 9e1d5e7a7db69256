// Which order of a train's gears and which idlers go on the lathe: every
// layout of kLayouts for its pairs, the fewest gears first.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_ARRANGEMENT_SEARCH_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_ARRANGEMENT_SEARCH_H_

#include <optional>
#include <span>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// The first arrangement that fits in best_arrangement's order of search:
/// there is one exactly when best_arrangement finds one, found sooner. What
/// the search's filter asks.
std::optional<train_arrangement> first_arrangement(const lathe_profile& p,
                                                   std::span<const int> drivers,
                                                   std::span<const int> driven,
                                                   std::span<const int> spare,
                                                   std::span<const idle_partner> partners = {});

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_ARRANGEMENT_SEARCH_H_
