// The pieces of the literal search, for its tests: the counter over the
// pair numbers of a train and the decoding of a pair number.
#ifndef TOOTHSET_CLASSIC_LITERAL_SEARCH_H_
#define TOOTHSET_CLASSIC_LITERAL_SEARCH_H_

#include <cstdint>

#include "classic/train_search.h"

namespace classic {

/// One counter level per train level: the pair numbers that it runs over.
struct train_counter {
  std::int16_t start[common::kMaxPairs];
  std::int16_t end[common::kMaxPairs];
  std::int16_t step[common::kMaxPairs];
  std::int16_t current[common::kMaxPairs];
};

/// The pair that a level of the train being judged holds: gear indices,
/// the second negated while the pair is used inverted.
struct train_slot {
  std::int16_t first;
  std::int16_t second;
};

/// Sets every level to run from 0 up to `pairs` in steps of 1.
void prepare_train_counter(train_counter& counter, int pairs);

/// The gear indices (a, b), a < b, of pair number `p` among `n` gears, by
/// a walk along the rows of the pair numbering. Returns false when `p`
/// names no pair.
bool decode_pair(int p, int n, std::int16_t& first, std::int16_t& second);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_LITERAL_SEARCH_H_
