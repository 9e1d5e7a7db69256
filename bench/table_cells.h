// The cells of the benchmarks' summary tables, alike in every benchmark.
#ifndef TOOTHSET_BENCH_TABLE_CELLS_H_
#define TOOTHSET_BENCH_TABLE_CELLS_H_

#include <cstdio>
#include <string>

namespace bench_support {

/// A time in seconds as "1.23 s" or "4.56 ms"; "-" for a run that did not
/// take place (a negative time).
inline std::string seconds_cell(double s) {
  if (s < 0) return "-";
  char buf[32];
  if (s >= 1)
    std::snprintf(buf, sizeof buf, "%.2f s", s);
  else
    std::snprintf(buf, sizeof buf, "%.2f ms", s * 1e3);
  return buf;
}

/// How many times faster `fast` is than `slow`: "3.45 x" below ten, "123 x"
/// from ten on; "-" when either did not run.
inline std::string speedup_cell(double slow, double fast) {
  if (slow < 0 || fast <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, slow / fast < 10 ? "%.2f x" : "%.0f x", slow / fast);
  return buf;
}

}  // namespace bench_support

#endif  // TOOTHSET_BENCH_TABLE_CELLS_H_
