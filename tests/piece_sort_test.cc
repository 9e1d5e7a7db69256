// Sorting in pieces: the same order as std::sort on awkward inputs, every
// element counted once, and a stop that leaves a permutation.
#include "util/piece_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace frontend {
namespace {

using item = std::pair<int, int>;  // sorted by the first only: ties are kept apart

// Pairs such as (2, 0) and (2, 7) are equal here though not under the pair's own operator<, so
// this comparison does not settle their order.
bool by_key(const item& a, const item& b) { return a.first < b.first; }

// The second member is the index, so no two items of one input are equal and a lost or doubled one
// shows. A kind that matches no branch, such as "equal", leaves every key 0; "organ pipe" with n =
// 5 gives 0, 1, 2, 2, 1.
std::vector<item> input(const std::string& kind, std::size_t n, std::mt19937& rng) {
  std::vector<item> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int x = static_cast<int>(i);
    int key = 0;
    if (kind == "random") key = static_cast<int>(rng() % 1000000);
    if (kind == "few keys") key = static_cast<int>(rng() % 3);
    if (kind == "sorted") key = x;
    if (kind == "reversed") key = -x;
    if (kind == "organ pipe") key = std::min(x, static_cast<int>(n) - x);
    v[i] = {key, x};
  }
  return v;
}

TEST(PieceSort, SortsLikeStdSort) {
  std::mt19937 rng(5);
  for (const std::string kind :
       {"random", "few keys", "sorted", "reversed", "organ pipe", "equal"}) {
    for (std::size_t n : {0, 1, 2, 3, 17, 1000, 5000}) {
      for (std::size_t piece : {1, 8, 64, 1 << 14}) {
        std::vector<item> v = input(kind, n, rng);
        std::vector<item> want = v;
        std::sort(want.begin(), want.end());
        std::size_t counted = 0;
        ASSERT_TRUE(util::sort_in_pieces(
            v, by_key,
            [&](std::size_t sorted) {
              counted += sorted;
              return true;
            },
            piece));
        const std::string what = kind + " " + std::to_string(n) + " " + std::to_string(piece);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), by_key)) << what;
        EXPECT_EQ(counted, n) << what;
        // Ties may stand in another order than in want, so v is put in full pair order too; what
        // can still differ is the elements themselves.
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v, want) << what;
      }
    }
  }
}

TEST(PieceSort, StopsWhenToldAndKeepsEveryElement) {
  std::mt19937 rng(9);
  std::vector<item> v = input("random", 50000, rng);
  std::vector<item> want = v;
  std::sort(want.begin(), want.end());
  int calls = 0;
  // The callback answers true, true, false; a count of exactly 3 shows that it is not called again
  // after the refusal.
  EXPECT_FALSE(util::sort_in_pieces(
      v, by_key, [&](std::size_t) { return ++calls < 3; }, 256));
  EXPECT_EQ(calls, 3);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, want);
}

}  // namespace
}  // namespace frontend
