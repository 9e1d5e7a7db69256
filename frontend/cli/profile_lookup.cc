/*
 * Resolves profile names against shipped_profiles(), first dropping a ".profile" ending: one
 * function demands the exact name, the other settles for a near one.
 */
#include "frontend/cli/profile_lookup.h"

#include <string>

#include "util/edits.h"
#include "util/text.h"

namespace frontend {
namespace {

constexpr std::string_view kSuffix = ".profile";

std::string_view without_suffix(std::string_view name) {
  // The strict comparison leaves a bare ".profile" whole, so no name is cut to nothing.
  if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
    name.remove_suffix(kSuffix.size());
  return name;
}

// The fewest letters of a start of a name taken for the name.
constexpr std::size_t kLeastStart = 3;

}  // namespace

const shipped_profile* shipped_profile_named(std::string_view name) {
  name = without_suffix(name);
  for (const shipped_profile& p : shipped_profiles())
    if (p.name == name) return &p;
  return nullptr;
}

std::optional<std::string_view> shipped_profile_meant(std::string_view name) {
  const std::string word = util::lower(without_suffix(name));
  if (word.empty()) return std::nullopt;
  std::optional<std::string_view> meant;
  for (const shipped_profile& p : shipped_profiles()) {
    // Only the given word is lowered, so the start test counts on lower-case shipped names.
    const bool near = (word.size() >= kLeastStart && p.name.starts_with(word)) ||
                      util::edits_to_name(word, p.name).has_value();
    // Replaced only by a strictly shorter name, so the earlier of two equally long ones stays.
    if (near && (!meant || p.name.size() < meant->size())) meant = p.name;
  }
  return meant;
}

}  // namespace frontend
