// Sorting a big vector in place in pieces short enough to ask, between
// them, whether to go on: the split search's tables run to millions of
// entries, and a stop must come promptly.
#ifndef TOOTHSET_UTIL_PIECE_SORT_H_
#define TOOTHSET_UTIL_PIECE_SORT_H_

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace util {

/// Sorts `v` by `less` (a strict weak order) with quicksort partitions down
/// to pieces of at most `piece` elements, each finished by std::sort, in
/// place. Calls `go_on(sorted)` after every piece with the number of
/// elements it finished and every few thousand elements of a partition
/// with 0; when that returns false, stops at once, leaving `v` a
/// permutation of what it was, and returns false.
template <class T, class Less, class GoOn>
bool sort_in_pieces(std::vector<T>& v, Less less, GoOn go_on,
                    std::size_t piece = std::size_t{1} << 14) {
  struct range {
    std::size_t lo, hi;
    int depth;
  };
  std::vector<range> todo = {{0, v.size(), 0}};
  while (!todo.empty()) {
    const range r = todo.back();
    todo.pop_back();
    const auto first = v.begin() + static_cast<std::ptrdiff_t>(r.lo);
    const auto last = v.begin() + static_cast<std::ptrdiff_t>(r.hi);
    if (r.hi - r.lo <= std::max<std::size_t>(piece, 2) || r.depth > 80) {
      std::sort(first, last, less);
      if (!go_on(r.hi - r.lo)) return false;
      continue;
    }
    // The median of three as the pivot, then Hoare's partition: both
    // sides end up non-empty unless the pivot is a greatest element, and
    // then the depth bound ends the recursion.
    const std::size_t mid = r.lo + (r.hi - r.lo) / 2;
    T a = v[r.lo], b = v[mid], c = v[r.hi - 1];
    if (less(b, a)) std::swap(a, b);
    if (less(c, b)) b = less(c, a) ? a : c;
    const T pivot = b;
    std::size_t i = r.lo, j = r.hi - 1;
    for (std::size_t step = 1;; ++step) {
      while (less(v[i], pivot)) ++i;
      while (less(pivot, v[j])) --j;
      if (i >= j) break;
      std::swap(v[i], v[j]);
      ++i;
      --j;
      if ((step & 4095u) == 0 && !go_on(std::size_t{0})) return false;
    }
    // [lo, j] and (j, hi).
    todo.push_back({r.lo, j + 1, r.depth + 1});
    todo.push_back({j + 1, r.hi, r.depth + 1});
  }
  return true;
}

}  // namespace util

#endif  // TOOTHSET_UTIL_PIECE_SORT_H_
