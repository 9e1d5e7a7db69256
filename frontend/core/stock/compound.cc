/*
 * Compounds are two gears fixed together, written as "20/40", and this code reads them and tells
 * whether a change-gear train can be built with them. The list of teeth counts the compounds'
 * gears along with the loose ones, so a train needs a compound once it holds more gears of one
 * count than are loose. On that count rest the check of a bare set of drivers and driven gears,
 * which also serves as a filter, the ordering that puts a compound on a stud, and the check of a
 * finished arrangement with its idlers. The functions keep no state between calls.
 */
#include "frontend/core/stock/compound.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "common/limits.h"

namespace frontend {
namespace {

std::optional<int> teeth_of(std::string_view digits) {
  int v = 0;
  // Parsing ends at the first character that is no digit, so the end must be the field's end:
  // "20x" reads as 20 and is still refused. A number too large for an int comes back as an error.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
      digits[0] == '+' || v < 1 || v > common::kMaxTeeth)
    return std::nullopt;
  return v;
}

int count(const std::vector<int>& v, int t) {
  return static_cast<int>(std::count(v.begin(), v.end(), t));
}

// How many of the train's gears of `t` teeth must be compounds' gears: those
// beyond the loose gears of that count.
int beyond_loose(const std::vector<compound_part>& parts, const std::vector<int>& teeth,
                 const std::vector<int>& drivers, const std::vector<int>& driven, int t) {
  // With teeth 20, 40, 40, 60 and the part 20/40, one 40 is loose; a train with two 40s gets 1
  // here, a train with one gets 0.
  int in_parts = 0;
  // Both sides are added, so a part of two equal gears counts twice.
  for (const compound_part& p : parts) in_parts += (p.first == t) + (p.second == t);
  const int loose = count(teeth, t) - in_parts;
  return std::max(0, count(drivers, t) + count(driven, t) - loose);
}

}  // namespace

// Splits at the first slash; in "20/40/60" the second half is "40/60", which fails as a number, so
// nothing is returned.
std::optional<compound_part> read_compound(std::string_view field) {
  const std::size_t slash = field.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<int> a = teeth_of(field.substr(0, slash));
  const std::optional<int> b = teeth_of(field.substr(slash + 1));
  if (!a || !b) return std::nullopt;
  return compound_part{*a, *b};
}

// One gear beyond the loose ones is enough, whether or not the train could really hold the part.
bool uses_compounds(const std::vector<compound_part>& parts, const std::vector<int>& teeth,
                    const std::vector<int>& drivers, const std::vector<int>& driven) {
  for (const compound_part& p : parts)
    if (beyond_loose(parts, teeth, drivers, driven, p.first) > 0 ||
        beyond_loose(parts, teeth, drivers, driven, p.second) > 0)
      return true;
  return false;
}

// Asks only whether some order of the gears could work; the order itself is not looked at. A part
// the train does not need is passed over.
bool compounds_whole(const std::vector<compound_part>& parts, const std::vector<int>& teeth,
                     const std::vector<int>& drivers, const std::vector<int>& driven) {
  for (const compound_part& p : parts) {
    const int a = beyond_loose(parts, teeth, drivers, driven, p.first);
    const int b = beyond_loose(parts, teeth, drivers, driven, p.second);
    if (a == 0 && b == 0) continue;
    // A part brings both its gears at once, so both must be needed equally often. It also sits
    // between two pairs, so a train of one pair cannot hold it.
    if (a != b || drivers.size() < 2) return false;
    // On its stud one gear is driven and the other drives the next pair; both on the same side
    // would not do.
    const bool one_way = count(driven, p.first) > 0 && count(drivers, p.second) > 0;
    const bool other_way = count(drivers, p.first) > 0 && count(driven, p.second) > 0;
    if (!one_way && !other_way) return false;
  }
  return true;
}

// Returns the first part the arrangement needs but does not hold together, or nothing when all are
// in place.
std::optional<compound_part> compound_apart(const std::vector<compound_part>& parts,
                                            const std::vector<int>& teeth,
                                            const train_arrangement& a) {
  // Idlers use up gears too, so they are counted with the drivers; the side makes no difference,
  // since both sides are summed.
  const std::vector<int> idlers = idler_teeth(a);
  std::vector<int> sides = a.drivers;
  sides.insert(sides.end(), idlers.begin(), idlers.end());
  for (const compound_part& p : parts) {
    const int first = beyond_loose(parts, teeth, sides, a.driven, p.first);
    const int second = beyond_loose(parts, teeth, sides, a.driven, p.second);
    if (first == 0 && second == 0) continue;
    if (first > 0 && second > 0) {
      bool on_a_stud = false;
      // Driven gear i shares a stud with driver i + 1: with drivers 30, 40 and driven 20, 60, the
      // part 20/40 stands on the first stud. Writing i + 1 < size keeps an empty list from
      // wrapping round.
      for (std::size_t i = 0; i + 1 < a.drivers.size() && i < a.driven.size(); ++i)
        on_a_stud = on_a_stud || (a.driven[i] == p.first && a.drivers[i + 1] == p.second) ||
                    (a.driven[i] == p.second && a.drivers[i + 1] == p.first);
      if (!on_a_stud) return p;
      continue;
    }
    // One gear of the part: an idler, the other idle beside it.
    if (count(idlers, first > 0 ? p.first : p.second) == 0) return p;
  }
  return std::nullopt;
}

train_arrangement with_idle_partners(const std::vector<compound_part>& parts,
                                     const std::vector<int>& teeth, train_arrangement a) {
  std::vector<int> sides = a.drivers;
  for (int z : idler_teeth(a)) sides.push_back(z);
  for (const compound_part& p : parts) {
    // The partner is held by pointer, so that writing it changes the arrangement. One already set
    // is kept, and the first part that fits wins.
    for (auto [idler, partner] :
         {std::pair{a.idler, &a.idler_partner}, std::pair{a.stud2_idler, &a.stud2_idler_partner}}) {
      if (!idler || *partner) continue;
      if (idler == p.first && beyond_loose(parts, teeth, sides, a.driven, p.first) > 0)
        *partner = p.second;
      else if (idler == p.second && beyond_loose(parts, teeth, sides, a.driven, p.second) > 0)
        *partner = p.first;
    }
  }
  return a;
}

// Gives one entry for each tooth count found in the parts: the count, how many such gears are
// loose, and the partner from the first part that has it. Parts 20/40 and 20/60 with teeth 20, 20,
// 20, 40, 60 give 20 with 1 loose and partner 40, then 40 and 60 with none loose and partner 20.
std::vector<idle_partner> idle_partners(const std::vector<compound_part>& parts,
                                        const std::vector<int>& teeth) {
  std::vector<idle_partner> out;
  for (const compound_part& p : parts) {
    for (auto [z, other] : {std::pair{p.first, p.second}, std::pair{p.second, p.first}}) {
      if (std::any_of(out.begin(), out.end(),
                      [z = z](const idle_partner& q) { return q.teeth == z; }))
        continue;
      int in_parts = 0;
      for (const compound_part& q : parts) in_parts += (q.first == z) + (q.second == z);
      out.push_back({z, count(teeth, z) - in_parts, other});
    }
  }
  return out;
}

std::optional<compound_part> idle_pair_unknown(const std::vector<compound_part>& parts,
                                               const train_arrangement& a) {
  for (const compound_part written : {compound_part{a.idler, a.idler_partner},
                                      compound_part{a.stud2_idler, a.stud2_idler_partner}}) {
    // A partner of 0 means that the idler stands alone.
    if (written.second == 0) continue;
    const bool known = std::any_of(parts.begin(), parts.end(), [&](const compound_part& p) {
      // A part may be written either way round, 20/40 or 40/20.
      return p == written || p == compound_part{written.second, written.first};
    });
    if (!known) return written;
  }
  return std::nullopt;
}

train_filter compound_filter(const std::vector<compound_part>& parts, const std::vector<int>& teeth,
                             train_filter then) {
  // The lists are captured by value, so the filter can outlive the caller's. The compounds are
  // checked first, and `then`, which may be empty, sees only trains that pass.
  return [parts, teeth, then = std::move(then)](train_gears& g) {
    const auto n = static_cast<std::size_t>(g.pairs);
    // Only the first `pairs` entries of the gear arrays belong to the train.
    const std::vector<int> drivers(g.drivers.begin(), g.drivers.begin() + static_cast<long>(n));
    const std::vector<int> driven(g.driven.begin(), g.driven.begin() + static_cast<long>(n));
    if (!compounds_whole(parts, teeth, drivers, driven)) return false;
    return !then || then(g);
  };
}

train_arrangement compound_order(const std::vector<compound_part>& parts,
                                 const std::vector<int>& teeth, const std::vector<int>& drivers,
                                 const std::vector<int>& driven) {
  // The order given stands unless a part is placed below.
  train_arrangement a{drivers, driven};
  for (const compound_part& p : parts) {
    if (beyond_loose(parts, teeth, drivers, driven, p.first) == 0) continue;
    // The part's driven gear ends pair 0, its driving gear starts pair 1.
    const bool first_driven = count(driven, p.first) > 0 && count(drivers, p.second) > 0;
    const bool second_driven = count(driven, p.second) > 0 && count(drivers, p.first) > 0;
    // A part that cannot stand on a stud here (meshing itself, or both its
    // gears on one side) leaves the train as it is.
    if ((!first_driven && !second_driven) || drivers.size() < 2) continue;
    // When the part could go either way round, its first gear is the driven one.
    const int in = first_driven ? p.first : p.second, out = first_driven ? p.second : p.first;
    std::vector<int> d = drivers, n = driven;
    // Takes one gear of each count out, leaving equal ones in place. Drivers 40, 30 and driven 60,
    // 20 with the part 20/40 leave 30 and 60, and become drivers 30, 40 and driven 20, 60.
    n.erase(std::find(n.begin(), n.end(), in));
    d.erase(std::find(d.begin(), d.end(), out));
    // Pair 0: the first other driver into the part; pair 1: the part out
    // to the first other driven; the rest after.
    a.drivers = {d.front(), out};
    a.driven = {in, n.front()};
    a.drivers.insert(a.drivers.end(), d.begin() + 1, d.end());
    a.driven.insert(a.driven.end(), n.begin() + 1, n.end());
    // Only the first part that can be placed is; a second one stays wherever the remaining gears
    // fall.
    break;
  }
  return a;
}

}  // namespace frontend
