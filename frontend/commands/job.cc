#include "frontend/commands/job.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "frontend/commands/fit_filter.h"
#include "frontend/core/lathe/profile_keys.h"
#include "frontend/core/lathe/train_chain.h"
#include "frontend/core/lathe/train_fit.h"
#include "frontend/core/lathe/written_train.h"
#include "util/text.h"

namespace frontend {

namespace {

using util::quoted;

// Where the gear list's own header lines would go, for an error that asks
// for one: nothing with --teeth.
std::string or_in_gear_list(const options& o, const std::string& lines) {
  if (o.teeth) return {};
  return " or " + lines + " before STARTOFDATA in " + util::quoted_name(o.gears);
}

// The profile's lines: a profile file's stand for the whole lathe, none of
// the gear list's beside them, which are another lathe's where they differ.
profile_draft draft_of(const list_file& list, const std::optional<list_file>& profile_file) {
  return profile_file ? profile_file->profile : list.profile;
}

// Whether `draft` gives any of the banjo's keys: a gearbox's plate without
// them describes no banjo at all.
bool describes_banjo(const profile_draft& draft) {
  for (const profile_key& k : profile_keys())
    if (!k.needed.empty() && draft.find(k.key)) return true;
  return draft.find("dp") != nullptr;  // it stands for the module
}

// The lathe, from `draft`; none when it is not wanted and its lines do not
// make one (a list that notes its module alone), or there are none.
outcome<std::optional<lathe_profile>> profile_of(const options& o, const job_request& request,
                                                 const profile_draft& draft) {
  const bool wanted = o.fit || request.profile;
  if (!wanted) {
    outcome<lathe_profile> settled = settle_profile(draft);
    if (!settled) return std::optional<lathe_profile>();
    return std::optional<lathe_profile>(std::move(*settled));
  }
  const std::string name = util::quoted_name(o.profile_file ? *o.profile_file : o.gears);
  if (request.profile && !o.fit && box_lines_of(draft).any() && !describes_banjo(draft)) {
    if (request.box_alone) return std::optional<lathe_profile>();
    return status::usage(std::string(request.command) + ": the profile of " + name +
                         " describes the gearbox, not the banjo (" + needed_profile_keys() +
                         "): there is nothing to draw to scale; 'toothset fit TRAIN --levers "
                         "POS' says what the train cuts");
  }
  if (!draft.any() && o.profile_file)
    return status::usage(std::string(o.fit ? "--fit" : request.command) + ": the profile " + name +
                         " describes no banjo, and it stands for the whole lathe: give one with "
                         "profile lines such as \"module: 1\"");
  if (!draft.any())
    return status::usage(std::string(o.fit ? "--fit" : request.command) +
                         ": no lathe profile; give --profile FILE" +
                         or_in_gear_list(o, "profile lines such as \"module: 1\""));
  outcome<lathe_profile> settled = settle_profile(draft);
  if (!settled)
    return status{settled.error().kind, "profile of " + name + ": " + settled.error().message};
  return std::optional<lathe_profile>(std::move(*settled));
}

// Puts the gears of `a` among `teeth` (ascending) where it lacks them.
void add_missing(const train_arrangement& a, std::vector<int>& teeth) {
  std::vector<int> gears = a.drivers;
  gears.insert(gears.end(), a.driven.begin(), a.driven.end());
  for (int idler : idler_teeth(a)) gears.push_back(idler);
  std::vector<int> have = teeth;
  for (int t : gears) {
    const auto at = std::find(have.begin(), have.end(), t);
    if (at != have.end()) {
      have.erase(at);
      continue;
    }
    teeth.insert(std::upper_bound(teeth.begin(), teeth.end(), t), t);
  }
}

// The gearbox of the profile file's lines, else the gear list's, with its
// standard gears put among the gears where the list lacks them: they are
// on the lathe.
status settle_box(const options& o, const profile_draft& draft,
                  const std::optional<list_file>& profile_file, job& j) {
  const gearbox_lines lines = box_lines_of(draft);
  if (!lines.any()) return status::done();
  outcome<gearbox> box = settle_gearbox(lines, j.leadscrew, j.fixed);
  // A profile file is the whole lathe, its box with it.
  const bool from_file = profile_file.has_value();
  if (!box)
    return status::input("profile of " + quoted(from_file ? *o.profile_file : o.gears) + ": " +
                         box.error().message);
  add_missing(box->standard, j.teeth);
  j.box = std::move(*box);
  return status::done();
}

// The search's filter for --fit: it keeps the trains fitting_arrangement
// finds an arrangement for, widened as that says, each with the idlers it
// goes on with and its room as place_train gives it, so that trains of
// equal error rank by them as the table shows them. An idler that is a
// compound part's gear goes on with its partner (`partners`).
train_filter ranked_fit_filter(const lathe_profile& p, const std::vector<int>& teeth,
                               std::vector<idle_partner> partners) {
  return [p, teeth, partners = std::move(partners)](train_gears& g) {
    const auto pairs = static_cast<std::size_t>(g.pairs);
    const std::optional<train_arrangement> a =
        fitting_arrangement(p, teeth, std::span<const int>(g.drivers.data(), pairs),
                            std::span<const int>(g.driven.data(), pairs), partners);
    if (!a) return false;
    if (a->driven.size() != pairs) {
      std::vector<int> d = a->drivers, n = a->driven;
      std::sort(d.begin(), d.end());
      std::sort(n.begin(), n.end());
      g.pairs = static_cast<int>(n.size());
      std::copy(d.begin(), d.end(), g.drivers.begin());
      std::copy(n.begin(), n.end(), g.driven.begin());
    }
    g.idlers = (a->idler ? 1 : 0) + (a->stud2_idler ? 1 : 0);
    g.room_tenths = static_cast<int>(std::lround(place_train(p, *a).room_mm * 10));
    return true;
  };
}

// A train that stands a compound part on a stud goes on in the one order
// that keeps the part whole (compound_order), not in any the fit finds.
std::optional<train_layout> compound_layout(const lathe_profile& p, const job& j,
                                            const std::vector<int>& drivers,
                                            const std::vector<int>& driven) {
  // A part used apart (meshing itself, its gears on one side) goes on in
  // no order: its two gears are fixed together.
  if (!compounds_whole(j.compounds, j.teeth, drivers, driven)) return std::nullopt;
  train_layout l = place_train(p, compound_order(j.compounds, j.teeth, drivers, driven));
  if (!l.fits) return std::nullopt;
  return l;
}

// `a` placed with the idle partner of each idler that is a compound's gear;
// nothing when the partner leaves it no room.
std::optional<train_layout> placed_with_partners(const job& j, const train_arrangement& a) {
  const train_arrangement w = with_idle_partners(j.compounds, j.teeth, a);
  train_layout l = place_train(*j.profile, w);
  if (!l.fits && (w.idler_partner || w.stud2_idler_partner)) return std::nullopt;
  return l;
}

// --fit's filter where the list has compound parts: a train that uses one
// fits as compound_layout places it; any other as `others` says (which
// places an idler that is a part's gear with its partner).
train_filter compound_fit_filter(const lathe_profile& p, const job& j, train_filter others) {
  return [p, j, others = std::move(others)](train_gears& g) {
    const auto n = static_cast<long>(g.pairs);
    const std::vector<int> d(g.drivers.begin(), g.drivers.begin() + n);
    const std::vector<int> v(g.driven.begin(), g.driven.begin() + n);
    if (!uses_compounds(j.compounds, j.teeth, d, v)) return others(g);
    const std::optional<train_layout> l = compound_layout(p, j, d, v);
    if (!l) return false;
    g.idlers = 0;
    g.room_tenths = static_cast<int>(std::lround(l->room_mm * 10));
    return true;
  };
}

// Leaves out of `j.teeth` the gears that go on no shaft of its lathe: the
// fit would refuse every train that holds one, and the search need not
// walk past them. The axle gear stays, and so do the gears of compound
// parts, which the parts count on.
void leave_out_too_small(job& j) {
  j.fewest_on_shaft = fewest_teeth_on_a_shaft(*j.profile);
  std::vector<int> kept;
  for (auto at = j.teeth.begin(); at != j.teeth.end();) {
    const int z = *at;
    const auto end = std::upper_bound(at, j.teeth.end(), z);
    std::ptrdiff_t keep = end - at;
    if (z < j.fewest_on_shaft) {
      std::ptrdiff_t held = z == j.axle_gear ? 1 : 0;
      for (const compound_part& c : j.compounds) held += (c.first == z) + (c.second == z);
      keep = std::min(keep, held);
      j.too_small.insert(j.too_small.end(), end - at - keep, z);
    }
    kept.insert(kept.end(), at, at + keep);
    at = end;
  }
  j.teeth = std::move(kept);
}

}  // namespace

outcome<job> make_job(const options& o, const job_request& request, const list_file& list_lines,
                      const std::optional<list_file>& profile_file, std::string date) {
  const gear_file& list = list_lines.list;
  job j;
  j.teeth = list.teeth;
  j.gear_list_title = list.title;
  j.date = std::move(date);
  // The command line over the profile file over the gear list.
  const gear_file* const profile_lines = profile_file ? &profile_file->list : nullptr;
  j.leadscrew = o.leadscrew                                 ? o.leadscrew
                : profile_lines && profile_lines->leadscrew ? profile_lines->leadscrew
                                                            : list.leadscrew;
  if (o.fixed)
    j.fixed = *o.fixed;
  else if (profile_lines && profile_lines->fixed)
    j.fixed = *profile_lines->fixed;
  else if (list.fixed)
    j.fixed = *list.fixed;
  const profile_draft draft = draft_of(list_lines, profile_file);
  if (profile_file) {
    // The list's keys that say otherwise than the profile, or more.
    for (std::string_view key : list_lines.profile.keys()) {
      const profile_value* own = profile_file->profile.find(key);
      if (!own || !(*own == *list_lines.profile.find(key))) j.set_aside.push_back(key);
    }
  }
  outcome<std::optional<lathe_profile>> profile = profile_of(o, request, draft);
  if (!profile) return profile.error();
  j.profile = std::move(*profile);
  // The axle gear counts with a profile or without the rest of one.
  j.axle_gear =
      j.profile ? j.profile->axle_gear : static_cast<int>(draft.number("axle-gear").value_or(0));
  if (j.axle_gear) {
    // The axle's own gear is one more gear, which every train drives from.
    j.teeth.insert(std::upper_bound(j.teeth.begin(), j.teeth.end(), j.axle_gear), j.axle_gear);
  }
  if (j.profile && j.profile->largest_gear) {
    // What does not go under the cover is no gear of this lathe's trains.
    const auto over = std::upper_bound(j.teeth.begin(), j.teeth.end(), j.profile->largest_gear);
    j.too_large.assign(over, j.teeth.end());
    j.teeth.erase(over, j.teeth.end());
  }
  j.compounds = list.compounds;
  if (o.fit && j.profile) leave_out_too_small(j);
  if (status s = settle_box(o, draft, profile_file, j); !s.ok()) return s;
  if ((request.leadscrew || o.thread) && !j.leadscrew)
    return status::usage(
        (request.leadscrew ? std::string(request.command) : "--thread " + quoted(o.thread_text)) +
        ": no leadscrew; give --leadscrew PITCH" + or_in_gear_list(o, "a \"leadscrew:\" line"));
  // The dial counts with a profile or without the rest of one.
  if (const profile_value* d = draft.find("thread-dial")) j.dial = d->dial;
  // So do the turning keys: a gearbox's plate gives them without a banjo.
  j.hand.right_hand = static_cast<int>(draft.number("right-hand").value_or(0));
  j.hand.tumbler = static_cast<int>(draft.number("tumbler").value_or(0));
  if (request.dial && !j.dial)
    return status::usage(std::string(request.command) + ": no thread dial; give --profile FILE" +
                         or_in_gear_list(o, "a \"thread-dial:\" line"));
  return j;
}

void stand_plate_gears(job& j) {
  if (!j.box) return;
  j.standard_only = true;
  for (const plate_entry& e : j.box->entries)
    if (e.gears) add_missing(*e.gears, j.teeth);
}

std::vector<int> unfitted_teeth(const job& j) {
  std::vector<int> all;
  std::merge(j.teeth.begin(), j.teeth.end(), j.too_small.begin(), j.too_small.end(),
             std::back_inserter(all));
  return all;
}

report_setting setting_of(const job& j, int max_pairs, bool fit) {
  report_setting s;
  s.gears = j.teeth.size();
  if (std::binary_search(j.teeth.begin(), j.teeth.end(), j.axle_gear)) s.axle_gear = j.axle_gear;
  s.max_pairs = max_pairs;
  s.fit = fit;
  // A stud carries one compound: one stud, 2 pairs; two, 3 (kMaxLayoutPairs).
  if (j.profile) {
    const int carried = std::min(j.profile->studs + 1, kMaxLayoutPairs);
    if (max_pairs > carried) {
      s.studs = j.profile->studs;
      s.pairs_on_studs = carried;
    }
  }
  s.leadscrew = j.leadscrew;
  s.fixed = j.fixed;
  if (j.profile) s.largest_gear = j.profile->largest_gear;
  s.too_large = j.too_large;
  s.set_aside = j.set_aside;
  s.fewest_on_shaft = j.fewest_on_shaft;
  s.too_small = j.too_small;
  if (j.box) {
    s.box_positions = j.box->positions.size();
    s.standard_gears = arrangement_text(j.box->standard);
    s.standard_only = j.standard_only;
  }
  return s;
}

split_rules search_rules(const options& o, const job& j, bool by_room) {
  split_rules rules;
  rules.equal_pair = true;
  if (o.fit && j.profile) {
    std::vector<idle_partner> partners = idle_partners(j.compounds, j.teeth);
    rules.filter = by_room ? ranked_fit_filter(*j.profile, j.teeth, std::move(partners))
                           : fit_filter(*j.profile, j.teeth, std::move(partners));
    if (!j.compounds.empty())
      rules.filter = compound_fit_filter(*j.profile, j, std::move(rules.filter));
  } else if (j.axle_gear) {
    rules.filter = axle_gear_filter(j.axle_gear, j.teeth, o.pairs);
  }
  if (!j.compounds.empty())
    rules.filter = compound_filter(j.compounds, j.teeth, std::move(rules.filter));
  if (j.standard_only && j.box) {
    // The gears go on as the plate has them: its trains alone, at any position.
    using sides = std::pair<std::vector<int>, std::vector<int>>;
    const auto sorted = [](std::vector<int> d, std::vector<int> v) {
      std::sort(d.begin(), d.end());
      std::sort(v.begin(), v.end());
      return sides{std::move(d), std::move(v)};
    };
    std::vector<sides> plate = {sorted(j.box->standard.drivers, j.box->standard.driven)};
    for (const plate_entry& e : j.box->entries)
      if (e.gears) plate.push_back(sorted(e.gears->drivers, e.gears->driven));
    rules.filter = [plate, sorted](train_gears& g) {
      const sides t = sorted({g.drivers.begin(), g.drivers.begin() + g.pairs},
                             {g.driven.begin(), g.driven.begin() + g.pairs});
      return std::find(plate.begin(), plate.end(), t) != plate.end();
    };
  }
  return rules;
}

namespace {

// `a` with one more idler of `spare` where a layout takes one (a 1-pair
// train's second, a 2-pair train's before or after its compound), placed
// with the most room of those that fit; nothing when none does.
std::optional<train_arrangement> with_one_more_idler(const job& j, std::vector<int> spare,
                                                     const train_arrangement& a) {
  const lathe_profile& p = *j.profile;
  for (int used : {a.idler, a.stud2_idler})
    if (const auto at = std::find(spare.begin(), spare.end(), used); used && at != spare.end())
      spare.erase(at);
  std::vector<train_arrangement> tries;
  for (int x : spare) {
    train_arrangement t = a;
    if (a.driven.size() == 1 && a.idler && !a.stud2_idler) {
      t.stud2_idler = x;
      tries.push_back(t);
    } else if (a.driven.size() == 2 && !a.idler && !a.stud2_idler) {
      t.idler = x;
      tries.push_back(t);
      t.idler = 0;
      t.stud2_idler = x;
      tries.push_back(t);
    }
  }
  std::optional<train_arrangement> best;
  double room = 0.0;
  for (const train_arrangement& tried : tries) {
    // A compound part's other gear is no idler of its own; a part's gear
    // as the idler brings its partner.
    if (compound_apart(j.compounds, j.teeth, tried)) continue;
    const train_arrangement t =
        j.compounds.empty() ? tried : with_idle_partners(j.compounds, j.teeth, tried);
    const train_layout l = place_train(p, t);
    if (l.fits && (!best || l.room_mm > room)) {
      best = t;
      room = l.room_mm;
    }
  }
  return best;
}

}  // namespace

train_arrangement written_on_box(const job& j, std::vector<int> drivers, std::vector<int> driven) {
  const gearbox& box = *j.box;
  std::sort(drivers.begin(), drivers.end());
  std::sort(driven.begin(), driven.end());
  std::vector<int> sd = box.standard.drivers, sn = box.standard.driven;
  std::sort(sd.begin(), sd.end());
  std::sort(sn.begin(), sn.end());
  if (drivers == sd && driven == sn) return box.standard;
  train_arrangement written = compound_order(j.compounds, j.teeth, drivers, driven);
  // A 1-pair train keeps the standard idler where it is free to idle.
  if (written.driven.size() == 1 && box.standard.driven.size() == 1 && box.standard.idler &&
      written.drivers[0] != box.standard.idler && written.driven[0] != box.standard.idler)
    written.idler = box.standard.idler;
  return written;
}

namespace {

// The meshes of a train that no banjo places: as a box row writes it, or
// without the idlers a banjo would give it.
int meshes_unplaced(const job& j, const std::vector<int>& drivers, const std::vector<int>& driven) {
  if (j.box) return meshes_of(written_on_box(j, drivers, driven));
  return meshes_without_idlers(drivers.size());
}

}  // namespace

std::optional<train_arrangement> handed_arrangement(const job& j, std::span<const int> drivers,
                                                    std::span<const int> driven, bool left) {
  if (!j.profile) return std::nullopt;
  const lathe_profile& p = *j.profile;
  std::optional<train_arrangement> a =
      fitting_arrangement(p, j.teeth, drivers, driven, idle_partners(j.compounds, j.teeth));
  if (!a || !leaves_out_wrong_way(j.hand) || turning_of(j.hand, meshes_of(*a), left).right_way)
    return a;
  // The wrong way round: an idler more turns it round, where one goes on.
  return with_one_more_idler(j, spare_gears(j.teeth, a->drivers, a->driven), *a);
}

std::optional<train_layout> layout_of(const job& j, const train& t, bool left) {
  // A compound part goes on whole, as layout_of places it.
  if (j.profile && uses_compounds(j.compounds, j.teeth, t.drivers, t.driven))
    return layout_of(j, t);
  const std::optional<train_arrangement> a = handed_arrangement(j, t.drivers, t.driven, left);
  if (!a) return std::nullopt;
  return placed_with_partners(j, *a);
}

split_rules handed_rules(const options& o, const job& j, bool left, bool by_room) {
  split_rules rules = search_rules(o, j, by_room);
  if (!leaves_out_wrong_way(j.hand)) return rules;
  rules.filter = [inner = rules.filter, &j, left](train_gears& g) {
    if (inner && !inner(g)) return false;
    const std::span<const int> drivers(g.drivers.data(), static_cast<std::size_t>(g.pairs));
    const std::span<const int> driven(g.driven.data(), static_cast<std::size_t>(g.pairs));
    // No banjo to place it on: it turns as it is written.
    if (!j.profile)
      return turning_of(j.hand,
                        meshes_unplaced(j, {drivers.begin(), drivers.end()},
                                        {driven.begin(), driven.end()}),
                        left)
          .right_way;
    // A compound part goes on in its one order: its meshes as they stand.
    if (!j.compounds.empty()) {
      const std::vector<int> d(drivers.begin(), drivers.end()), v(driven.begin(), driven.end());
      if (uses_compounds(j.compounds, j.teeth, d, v))
        return turning_of(*j.profile, meshes_of(compound_order(j.compounds, j.teeth, d, v)), left)
            .right_way;
    }
    if (handed_arrangement(j, drivers, driven, left)) return true;
    // One that fits in no arrangement turns as it would without its idlers.
    if (fitting_arrangement(*j.profile, j.teeth, drivers, driven,
                            idle_partners(j.compounds, j.teeth)))
      return false;
    const int meshes =
        meshes_unplaced(j, {drivers.begin(), drivers.end()}, {driven.begin(), driven.end()});
    return turning_of(j.hand, meshes, left).right_way;
  };
  return rules;
}

std::optional<turning> turning_on(const job& j, const train& t,
                                  const std::optional<train_layout>& layout, bool left) {
  // Without a banjo, only where the keys say something.
  if (!j.hand.given() && (!left || !j.profile)) return std::nullopt;
  const int meshes =
      layout ? meshes_of(layout->arrangement) : meshes_unplaced(j, t.drivers, t.driven);
  return turning_of(j.hand, meshes, left);
}

std::optional<hand_setting> hand_setting_of(const job& j, bool left, bool any_left) {
  if (!j.hand.given() && (!any_left || !j.profile)) return std::nullopt;
  hand_setting h;
  h.left = left;
  h.known = j.hand.right_hand > 0;
  h.tumbler = j.hand.tumbler != 0;
  h.leaves_out = leaves_out_wrong_way(j.hand);
  h.banjo = j.profile.has_value();
  return h;
}

std::optional<train_layout> layout_of(const job& j, const train& t) {
  if (!j.profile) return std::nullopt;
  if (uses_compounds(j.compounds, j.teeth, t.drivers, t.driven))
    return compound_layout(*j.profile, j, t.drivers, t.driven);
  const std::optional<train_arrangement> a = fitting_arrangement(
      *j.profile, j.teeth, t.drivers, t.driven, idle_partners(j.compounds, j.teeth));
  if (!a) return std::nullopt;
  return placed_with_partners(j, *a);
}

std::optional<dial_verdict> dial_of_train(const job& j, const train& t, pitch_unit unit) {
  if (!j.dial || !j.leadscrew) return std::nullopt;
  const quantity cut =
      times(times(train_ratio(t.drivers, t.driven), pitch_in_mm(*j.leadscrew)), j.fixed);
  return dial_verdict_for(*j.dial, *j.leadscrew, cut, unit);
}

}  // namespace frontend
