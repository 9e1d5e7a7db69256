// Preparing a gear list for the split search: its distinct tooth counts,
// the bounds on products, the way each size is searched, and the tables;
// and how much work each part takes, for the progress.
#ifndef TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_PREPARE_H_
#define TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_PREPARE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/core/split/split_search.h"
#include "frontend/core/split/split_ticker.h"

namespace frontend::split_detail {

/// The bits of a table code, which holds a multiset's value indices.
inline constexpr int kCodeBits = 64;
/// The fewest bits of one value index in a code (8: up to 256 values).
inline constexpr int kMinIndexBits = 8;

/// The bits of one value index in a code for `values` distinct values.
int index_bits(std::size_t values);

/// The largest size with a table when a value index takes more than
/// kMinIndexBits: the tables of more such values grow fast (400 values
/// have 10 million 3-multisets, seconds to sort, often never searched when
/// a shorter size gives the target), while the branch and bound ending in
/// the table of 2 is quick.
inline constexpr int kMaxWideTableSize = 2;

/// The value index `n` (from 0) of a table code of `bits` bits per index.
inline int code_index(std::uint64_t code, int n, int bits) {
  return static_cast<int>((code >> (bits * n)) & ((std::uint64_t{1} << bits) - 1));
}

/// Throws std::invalid_argument for a tooth count outside 1 to
/// common::kMaxTeeth: the search's callers promise to pass none (they check
/// with searchable_teeth), so one is a programmer's error.
void check_teeth(const std::vector<int>& teeth);
/// Throws std::invalid_argument for a size outside 1 to common::kMaxPairs:
/// a programmer's error, since the command line takes no other.
void check_pairs(int max_pairs);

/// Everything of the preparation but the tables themselves: the values and
/// counts, the multiset and half-train counts, the product bounds and the
/// way of each size within `limits`.
split_tables survey(const std::vector<int>& teeth, int max_pairs, const split_limits& limits);

/// Builds and sorts the tables that `t.way` asks for, counting each entry
/// twice (made, sorted) on `tk`; nothing when `tk` stopped it.
std::optional<split_tables> build_tables(split_tables t, ticker& tk);

/// The units of work of `build_tables`.
double table_units(const split_tables& t);
/// The units of work of searching size `k`: a driver set of a table, a low
/// half-train, or a driver set of the branch and bound weighted by
/// `bnb_weight`; 0 where there are too few gears.
double size_units(const split_tables& t, int k);
/// The units of work of searching sizes 1 to `max_pairs`.
double search_units(const split_tables& t, int max_pairs);

/// The largest size below `k` with a table, which ends the branch and
/// bound over the driven sets of size `k`; 0 for none.
int tail_size(const split_tables& t, int k);
/// The units of the branch and bound for one set of drivers of size `k`:
/// one table lookup per start of the driven set before its tail.
double bnb_weight(const split_tables& t, int k);

}  // namespace frontend::split_detail

#endif  // TOOTHSET_FRONTEND_CORE_SPLIT_SPLIT_PREPARE_H_
