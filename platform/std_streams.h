// Whole texts to standard output and standard error, written straight to
// the file descriptors, with the outcome told.
#ifndef TOOTHSET_PLATFORM_STD_STREAMS_H_
#define TOOTHSET_PLATFORM_STD_STREAMS_H_

#include <string>
#include <string_view>

namespace platform {

/// Writes all of `text` to standard output. Returns false, with `error`
/// (when given) set to the system's reason, when it could not all be written
/// (a full disk, a closed pipe whose signal is ignored). Into a regular
/// file, a text beyond the file size limit (ulimit -f), or beyond the room
/// left on a disk that can tell it, fails before any of it is written.
bool write_standard_output(std::string_view text, std::string* error = nullptr);

/// Writes `text` to standard error, as far as it goes. Allocates nothing,
/// so that a signal handler may call it.
void write_standard_error(std::string_view text);

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_STD_STREAMS_H_
