// Compound parts of a gear list: two gears fixed together ("127/120"),
// which go on a stud as the driven gear of one pair and the driver of the
// next, or stand as an idler by one gear, the other idle; never apart.
#ifndef TOOTHSET_FRONTEND_CORE_STOCK_COMPOUND_H_
#define TOOTHSET_FRONTEND_CORE_STOCK_COMPOUND_H_

#include <optional>
#include <string_view>
#include <vector>

#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/split/split_search.h"

namespace frontend {

/// Two gears fixed together, as the list names them: "127/120".
struct compound_part {
  int first = 0;
  int second = 0;
  friend bool operator==(const compound_part&, const compound_part&) = default;
};

/// The compound part `field` names, "A/B" with tooth counts of 1 to
/// common::kMaxTeeth and no blanks; nothing when it is none.
std::optional<compound_part> read_compound(std::string_view field);

/// Whether a train of `drivers` over `driven` from the gears `teeth` (each
/// entry one gear, a compound's two among them) uses the compounds `parts`
/// as they go: a part's two gears both or neither (beyond the loose gears
/// of their tooth counts), one driven and the other driving, in a train of
/// two pairs or more.
bool compounds_whole(const std::vector<compound_part>& parts, const std::vector<int>& teeth,
                     const std::vector<int>& drivers, const std::vector<int>& driven);

/// Whether the train `drivers` over `driven` uses a compound part of
/// `parts`: more gears of one of its tooth counts than the loose ones.
bool uses_compounds(const std::vector<compound_part>& parts, const std::vector<int>& teeth,
                    const std::vector<int>& drivers, const std::vector<int>& driven);

/// The compound part of `parts` that the arrangement `a` uses apart, when
/// it uses one so: of a part whose gears it takes both (beyond the loose
/// gears of their tooth counts), the two not on one stud as the driven gear
/// of one pair and the driver of the next; of one whose gear it takes
/// alone, that gear other than an idler. Nothing when each is whole.
std::optional<compound_part> compound_apart(const std::vector<compound_part>& parts,
                                            const std::vector<int>& teeth,
                                            const train_arrangement& a);

/// `a` with the idle partner of each idler that is a compound part's gear
/// (beyond the loose gears of its tooth count): the part's other gear,
/// fixed to it on its stud.
train_arrangement with_idle_partners(const std::vector<compound_part>& parts,
                                     const std::vector<int>& teeth, train_arrangement a);

/// The idle partner each gear of a part of `parts` brings as an idler,
/// for the gears `teeth`: the first part's other gear that holds the count,
/// where the idlers of that count outrun its loose gears (as
/// with_idle_partners gives it). Empty when `parts` is.
std::vector<idle_partner> idle_partners(const std::vector<compound_part>& parts,
                                        const std::vector<int>& teeth);

/// The idler of `a` and its idle partner, as written, that no part of
/// `parts` joins (in either order); nothing when each written one is a part.
std::optional<compound_part> idle_pair_unknown(const std::vector<compound_part>& parts,
                                               const train_arrangement& a);

/// A filter that keeps the trains compounds_whole keeps, then asks `then`
/// (when not empty).
train_filter compound_filter(const std::vector<compound_part>& parts, const std::vector<int>& teeth,
                             train_filter then);

/// The train `drivers` over `driven` in an order that stands each compound
/// part on one stud, its driven gear the driven of one pair and its driving
/// gear the driver of the next ("30:127-120:60"); the sides as they are
/// where it uses none, or where no order keeps a part it uses whole.
train_arrangement compound_order(const std::vector<compound_part>& parts,
                                 const std::vector<int>& teeth, const std::vector<int>& drivers,
                                 const std::vector<int>& driven);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_STOCK_COMPOUND_H_
