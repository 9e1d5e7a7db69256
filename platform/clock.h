// The calendar as the operating system tells it.
#ifndef TOOTHSET_PLATFORM_CLOCK_H_
#define TOOTHSET_PLATFORM_CLOCK_H_

#include <string>

namespace platform {

/// Today's date in the local time zone as "YYYY-MM-DD"; empty when the
/// system cannot tell.
std::string today();

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_CLOCK_H_
