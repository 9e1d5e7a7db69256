// Where a --profile comes from: the file of that name, or where there is
// none, the shipped profile of that name.
#ifndef TOOTHSET_FRONTEND_CLI_PROFILE_LOOKUP_H_
#define TOOTHSET_FRONTEND_CLI_PROFILE_LOOKUP_H_

#include <optional>
#include <string_view>

#include "frontend/core/lathe/shipped_profiles.h"

namespace frontend {

/// The shipped profile `name` names, with ".profile" after its name or
/// without ("mini-lathe", "mini-lathe.profile"); null when it names none.
/// Names are compared as given: "Mini-Lathe" names none.
const shipped_profile* shipped_profile_named(std::string_view name);

/// The shipped profile's name that `name`, which names none, was likely
/// meant for: in any case and with ".profile" or without, a start of the
/// name of three letters or more ("bench"), or the name within two edits
/// ("Mini-Lathe", "bench-lahte"); of several, the shortest, then the first.
/// Nothing when none is near.
std::optional<std::string_view> shipped_profile_meant(std::string_view name);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_PROFILE_LOOKUP_H_
