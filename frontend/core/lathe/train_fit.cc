/*
 * Answers whether a train can be mounted with the gears of a list, by handing orders of its gears
 * to the arrangement search or to place_train. Both fitting entry points run through
 * arrangement_on, which first meshes a missing axle gear, then tries the train as given, then
 * tries it widened by equal pairs. nearest_layout leaves the search aside and places every order
 * itself, so it has a layout to show even for a train that does not fit. No state is kept between
 * calls, and `teeth` must be ascending, since the counting relies on equal gears lying together.
 */
#include "frontend/core/lathe/train_fit.h"

#include <algorithm>

#include "frontend/core/lathe/arrangement_search.h"

namespace frontend {
namespace {

// `drivers` without one gear of the axle's teeth; false when none is there.
bool without_axle_gear(const lathe_profile& p, std::vector<int>& drivers) {
  if (p.axle_gear == 0) return true;
  auto at = std::find(drivers.begin(), drivers.end(), p.axle_gear);
  if (at == drivers.end()) return false;
  // One gear goes, not all of its count: with an axle gear of 40, drivers 40, 40, 60 become 40,
  // 60.
  drivers.erase(at);
  return true;
}

}  // namespace

std::vector<int> repeated_counts(const std::vector<int>& teeth) {
  std::vector<int> counts;
  // Writing i + 1 < size keeps an empty list out of the loop, where size() - 1 would wrap round.
  // Comparing with back() is enough against duplicates because equal gears are adjacent: 20, 20,
  // 20, 30, 40, 40 gives 20, 40.
  for (std::size_t i = 0; i + 1 < teeth.size(); ++i)
    if (teeth[i] == teeth[i + 1] && (counts.empty() || counts.back() != teeth[i]))
      counts.push_back(teeth[i]);
  return counts;
}

bool takes_axle_mesh(int axle, const std::vector<int>& teeth, std::span<const int> drivers,
                     std::span<const int> driven) {
  if (axle <= 0 || std::find(drivers.begin(), drivers.end(), axle) != drivers.end()) return false;
  const auto have = std::count(teeth.begin(), teeth.end(), axle);
  const auto used = std::count(driven.begin(), driven.end(), axle);
  // Two, because the mesh puts one gear of this count on the axle and a second among the driven.
  // The drivers need no counting, as they hold none at this point.
  return have - used >= 2;
}

std::vector<int> spare_gears(const std::vector<int>& teeth, std::span<const int> drivers,
                             std::span<const int> driven) {
  std::vector<int> used(drivers.begin(), drivers.end());
  used.insert(used.end(), driven.begin(), driven.end());
  // set_difference needs both ranges ascending, and it cancels gear for gear: 20, 20, 30 less 20
  // leaves 20, 30.
  std::sort(used.begin(), used.end());
  std::vector<int> spare;
  std::set_difference(teeth.begin(), teeth.end(), used.begin(), used.end(),
                      std::back_inserter(spare));
  return spare;
}

std::vector<idle_partner> spare_partners(std::span<const idle_partner> partners,
                                         std::span<const int> drivers,
                                         std::span<const int> driven) {
  std::vector<idle_partner> out(partners.begin(), partners.end());
  // The train's gears are charged to the loose ones first, so the count can go negative: 1 loose
  // with two of that count in the train gives -1.
  for (idle_partner& q : out)
    q.loose -= static_cast<int>(std::count(drivers.begin(), drivers.end(), q.teeth) +
                                std::count(driven.begin(), driven.end(), q.teeth));
  return out;
}

namespace {

// fitting_arrangement, with `repeated` the repeated_counts of `teeth`;
// with `any`, the first arrangement that fits rather than the best.
std::optional<train_arrangement> arrangement_on(const lathe_profile& p,
                                                const std::vector<int>& teeth,
                                                const std::vector<int>& repeated,
                                                std::span<const int> drivers,
                                                std::span<const int> driven,
                                                std::span<const idle_partner> partners, bool any) {
  // A call through the pointer has no default arguments, so the partners are passed each time,
  // even when empty.
  const auto arrange = any ? first_arrangement : best_arrangement;
  const int pairs = static_cast<int>(driven.size());
  if (pairs < 1 || pairs > kMaxLayoutPairs) return std::nullopt;
  if (takes_axle_mesh(p.axle_gear, teeth, drivers, driven)) {
    // The mesh would be a fourth pair.
    if (pairs == kMaxLayoutPairs) return std::nullopt;
    std::vector<int> with_drivers(drivers.begin(), drivers.end()),
        with_driven(driven.begin(), driven.end());
    with_drivers.push_back(p.axle_gear);
    with_driven.push_back(p.axle_gear);
    std::sort(with_drivers.begin(), with_drivers.end());
    std::sort(with_driven.begin(), with_driven.end());
    // The recursion is one level deep, since the drivers now hold the axle gear. With an axle gear
    // of 40 and a list 20, 40, 40, 60, the train 20 over 60 becomes 20, 40 over 40, 60. The list's
    // partners go on unreduced, because the inner call subtracts the train's gears itself.
    return arrangement_on(p, teeth, repeated, with_drivers, with_driven, partners, any);
  }
  // The search adds the axle gear back as first driver, so it gets this shortened copy. `drivers`
  // stays whole for the counts of used gears, which must include the axle gear.
  std::vector<int> d(drivers.begin(), drivers.end());
  if (!without_axle_gear(p, d)) return std::nullopt;
  // The spare gears serve the idlers and a widening; a train that fits as
  // it is, or cannot be widened, needs none of them. Idlers stand beside a
  // 2-pair train on two studs only.
  std::vector<int> spare;
  if (pairs == 1 || (pairs == 2 && p.studs >= 2)) spare = spare_gears(teeth, drivers, driven);
  // Most lists hold no compound part: their idlers bring no partner.
  const std::vector<idle_partner> partnered = partners.empty() || spare.empty()
                                                  ? std::vector<idle_partner>{}
                                                  : spare_partners(partners, drivers, driven);
  if (auto a = arrange(p, d, driven, spare, partnered)) return a;
  if (pairs == kMaxLayoutPairs || repeated.empty()) return std::nullopt;
  // The gears of a tooth count counted by halving, not by walking the
  // list: a list may hold a thousand gears, and the search asks of many
  // trains.
  const auto in_list = [&teeth](int x) {
    // Right only while `teeth` is ascending; a count not in the list gives an empty range and so
    // 0.
    const auto r = std::equal_range(teeth.begin(), teeth.end(), x);
    return static_cast<int>(r.second - r.first);
  };
  std::vector<int> used(drivers.begin(), drivers.end());
  used.insert(used.end(), driven.begin(), driven.end());
  std::sort(used.begin(), used.end());
  const auto in_train = [&used](int x) {
    const auto r = std::equal_range(used.begin(), used.end(), x);
    return static_cast<int>(r.second - r.first);
  };
  // A train of gears not in the list is widened by none.
  for (int x : used)
    if (in_list(x) < in_train(x)) return std::nullopt;
  std::vector<int> counts;  // tooth counts of which two spare gears remain
  for (int x : repeated)
    if (in_list(x) - in_train(x) >= 2) counts.push_back(x);
  // Widened by one pair x:x, then by two, the fewest teeth first.
  for (int added = 1; pairs + added <= kMaxLayoutPairs; ++added) {
    // Each round starts without a best and returns as soon as it has one, so two pairs are tried
    // only after every single pair has failed. A train has at least one pair here, so no more than
    // two can be added.
    std::optional<train_arrangement> best;
    int best_teeth = 0;
    auto consider = [&](const std::vector<int>& xs) {
      // Two pairs x:x of one count take four spare gears of it.
      if (xs.size() == 2 && xs[0] == xs[1] && in_list(xs[0]) - in_train(xs[0]) < 4) return;
      int sum = 0;
      for (int x : xs) sum += 2 * x;
      // Tested before the costly arrange call, which a candidate of no fewer teeth is spared. On
      // equal sums the earlier stays: 20, 50 and 30, 40 both add 140 teeth, and 20, 50 comes
      // first.
      if (best && sum >= best_teeth) return;
      std::vector<int> dd = d, nn(driven.begin(), driven.end());
      for (int x : xs) {
        dd.push_back(x);
        nn.push_back(x);
      }
      std::sort(dd.begin(), dd.end());
      std::sort(nn.begin(), nn.end());
      // No spare gears are offered, so a widened train is placed without idlers.
      if (auto a = arrange(p, dd, nn, {}, {})) {
        best = a;
        best_teeth = sum;
      }
    };
    if (added == 1) {
      for (int x : counts) consider({x});
    } else {
      // Starting j at i takes each unordered choice once and includes the same count twice.
      for (size_t i = 0; i < counts.size(); ++i)
        for (size_t j = i; j < counts.size(); ++j) consider({counts[i], counts[j]});
    }
    if (best) return best;
  }
  return std::nullopt;
}

}  // namespace

std::optional<train_arrangement> fitting_arrangement(const lathe_profile& p,
                                                     const std::vector<int>& teeth,
                                                     std::span<const int> drivers,
                                                     std::span<const int> driven,
                                                     std::span<const idle_partner> partners) {
  return arrangement_on(p, teeth, repeated_counts(teeth), drivers, driven, partners, false);
}

std::optional<train_layout> nearest_layout(const lathe_profile& p, const std::vector<int>& teeth,
                                           std::span<const int> drivers,
                                           std::span<const int> driven,
                                           std::span<const idle_partner> partners) {
  const std::size_t pairs = driven.size();
  if (pairs < 1 || pairs > static_cast<std::size_t>(kMaxLayoutPairs) || drivers.size() != pairs)
    return std::nullopt;
  std::vector<int> rest(drivers.begin(), drivers.end());
  if (!without_axle_gear(p, rest)) return std::nullopt;
  std::sort(rest.begin(), rest.end());
  // The single 0 makes the idler loop below run once, without an idler, for trains of two or three
  // pairs.
  std::vector<int> idlers = {0};
  if (pairs == 1) {
    idlers = spare_gears(teeth, drivers, driven);
    // Gears of one count would give the same placement again; unique removes them all because the
    // spare gears are ascending.
    idlers.erase(std::unique(idlers.begin(), idlers.end()), idlers.end());
    if (idlers.empty()) return std::nullopt;
  }
  const std::vector<idle_partner> spare_of = spare_partners(partners, drivers, driven);
  const auto partner_of = [&spare_of](int idler) {
    // The one idler uses a loose gear if there is one. At loose 1 it stands alone; at 0 or below
    // it must come from a compound part and brings the other gear.
    for (const idle_partner& q : spare_of)
      if (q.teeth == idler) return q.loose < 1 ? q.partner : 0;
    return 0;
  };
  std::vector<int> out_driven(driven.begin(), driven.end());
  std::optional<train_layout> best;
  do {
    // next_permutation reaches every distinct order only from the ascending one. Three pairs with
    // an axle gear give at most 2 orders of the other drivers times 6 of the driven, 12
    // placements.
    std::sort(out_driven.begin(), out_driven.end());
    do {
      for (int idler : idlers) {
        train_arrangement a;
        a.drivers.reserve(pairs);
        if (p.axle_gear) a.drivers.push_back(p.axle_gear);
        for (int z : rest) a.drivers.push_back(z);
        a.driven = out_driven;
        a.idler = pairs == 1 ? idler : 0;
        a.idler_partner = partner_of(a.idler);
        train_layout l = place_train(p, a);
        if (!best || l.room_mm > best->room_mm) best = std::move(l);
      }
    } while (std::next_permutation(out_driven.begin(), out_driven.end()));
  } while (std::next_permutation(rest.begin(), rest.end()));
  return best;
}

std::optional<train_arrangement> first_fitting_arrangement(const lathe_profile& p,
                                                           const std::vector<int>& teeth,
                                                           const std::vector<int>& repeated,
                                                           std::span<const int> drivers,
                                                           std::span<const int> driven,
                                                           std::span<const idle_partner> partners) {
  // The caller works out `repeated` once for the list, so asking about many trains does not walk
  // it again each time.
  return arrangement_on(p, teeth, repeated, drivers, driven, partners, true);
}

}  // namespace frontend
