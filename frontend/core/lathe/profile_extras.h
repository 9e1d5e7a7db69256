// The profile keys that take part in no geometry of the banjo: the thread
// dial (thread-dial:) and which way a train must turn (right-hand:,
// tumbler:). How their values are read and written back, for the profile's
// reader and writer.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_EXTRAS_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_EXTRAS_H_

#include <string>
#include <string_view>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/profile_keys.h"
#include "frontend/core/status.h"

namespace frontend {

/// Whether `reader` is one of the readers here: thread_dial, mesh_count,
/// yes_no.
bool reads_extra(profile_reader reader);

/// What a value that `reader` (one of those here) cannot take says, after
/// "key: ": "not a dial such as 16 teeth 8 marks", "yes or no".
std::string_view extra_refusal(profile_reader reader);

/// The value of a key read by `reader` (one of those here): a dial, a count
/// of meshes (a number, or a train as fit takes it, whose meshes count), or
/// 1 for yes and 0 for no; else failure::input with the reason, after
/// "key: ". Its bounds are not yet checked.
outcome<profile_value> read_extra_value(profile_reader reader, std::string_view value);

/// `v` as a line of a key read by `reader` (one of those here) gives it.
std::string extra_value_text(profile_reader reader, const profile_value& v);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_PROFILE_EXTRAS_H_
