/*
 * Strips one trailing ".profile" from the name, then scans the shipped profiles for an exact
 * match; a bare ".profile" stays whole.
 */
#include "frontend/cli/profile_lookup.h"

namespace frontend {

const shipped_profile* shipped_profile_named(std::string_view name) {
  constexpr std::string_view kSuffix = ".profile";
  if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
    name.remove_suffix(kSuffix.size());
  for (const shipped_profile& p : shipped_profiles())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace frontend
