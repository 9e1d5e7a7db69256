// The report line of an accepted train.
#ifndef TOOTHSET_CLASSIC_RESULT_LINE_H_
#define TOOTHSET_CLASSIC_RESULT_LINE_H_

#include <cstdint>
#include <string>

namespace classic {

/// Appends the result line of a train of `k` pairs: for each pair, a blank
/// (first) or "-" (later), then "left:right" in tooth counts; then
/// "  %.6lf  %.3E %%\n" of the train's ratio and signed percent error, with
/// a three-digit exponent. The same bytes as printf, many times faster.
void append_result_line(std::string& out, const std::int16_t* left, const std::int16_t* right,
                        int k, double ratio, double error);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_RESULT_LINE_H_
