// How near two words are: the edits that turn one into the other, for
// telling a misspelt name from another word.
#ifndef TOOTHSET_UTIL_EDITS_H_
#define TOOTHSET_UTIL_EDITS_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace util {

/// The edits that turn `word` into `name` (a letter put in, taken out or
/// changed, or two letters side by side swapped, each one edit) when they
/// are few enough for `word` to be taken for `name` misspelt: at most two,
/// and fewer than half the name's letters, so that no short word passes for
/// a short name ("db" for "dp"). Nothing when they are more.
std::optional<std::size_t> edits_to_name(std::string_view word, std::string_view name);

}  // namespace util

#endif  // TOOTHSET_UTIL_EDITS_H_
