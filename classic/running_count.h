// The running count of matches on the console: "1,2,3,", built by
// counting up in decimal digits instead of converting every number.
#ifndef TOOTHSET_CLASSIC_RUNNING_COUNT_H_
#define TOOTHSET_CLASSIC_RUNNING_COUNT_H_

#include <cstdint>
#include <string>

namespace classic {

/// Appends value + 1, value + 2, ... value + count to `out`, each in
/// decimal and followed by a comma, and raises `value` by `count`.
void append_counts(std::string& out, std::uint64_t& value, std::uint64_t count);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_RUNNING_COUNT_H_
