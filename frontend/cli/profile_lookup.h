// Where a --profile comes from: the file of that name, or where there is
// none, the shipped profile of that name.
#ifndef TOOTHSET_FRONTEND_CLI_PROFILE_LOOKUP_H_
#define TOOTHSET_FRONTEND_CLI_PROFILE_LOOKUP_H_

#include <string_view>

#include "frontend/core/lathe/shipped_profiles.h"

namespace frontend {

/// The shipped profile `name` names, with ".profile" after its name or
/// without ("mini-lathe", "mini-lathe.profile"); null when it names none.
/// Names are compared as given: "Mini-Lathe" names none.
const shipped_profile* shipped_profile_named(std::string_view name);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_PROFILE_LOOKUP_H_
