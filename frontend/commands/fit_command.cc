#include "frontend/commands/fit_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/lathe/train_fit.h"
#include "frontend/core/lathe/written_train.h"
#include "frontend/core/split/train_rank.h"
#include "util/text.h"

namespace frontend {
namespace {

std::string quoted_train(const std::string& text) { return "train " + util::quoted(text); }

// A count of gears as a message says it: "no", "one", "two", "three", 4...
std::string count_text(std::size_t n) {
  constexpr const char* kWords[] = {"no", "one", "two", "three"};
  return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

// Each tooth count of which `used` (ascending) takes more gears than
// `teeth` (ascending) holds, as a message names them: "no 127", "one 60
// where the train takes two" (the axle gear named as such), the last after
// ", and"; empty when `teeth` holds them all.
std::string gears_short(const std::vector<int>& teeth, const std::vector<int>& used,
                        int axle_gear) {
  std::vector<std::string> shorts;
  for (auto at = used.begin(); at != used.end();) {
    const auto next = std::upper_bound(at, used.end(), *at);
    const auto need = static_cast<std::size_t>(next - at);
    const auto have = static_cast<std::size_t>(std::count(teeth.begin(), teeth.end(), *at));
    if (have < need) {
      std::string s = count_text(have) + " " + std::to_string(*at);
      if (have > 0) {
        if (*at == axle_gear) s += " (the axle gear)";
        s += " where the train takes " + count_text(need);
      }
      shorts.push_back(std::move(s));
    }
    at = next;
  }
  std::string text;
  for (std::size_t i = 0; i < shorts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == shorts.size() ? ", and " : ", ") + shorts[i];
  return text;
}

// The fixed gearing the train cuts through: the lathe's, and at a
// gearbox's lever position the box's ratio there too.
outcome<quantity> through_box(const options& o, const job& j) {
  if (!o.levers) return j.fixed;
  if (!j.box)
    return status::usage("--levers \"" + *o.levers +
                         "\": the profile describes no gearbox (gearbox: lines)");
  const box_position* p = find_position(*j.box, *o.levers);
  if (!p) {
    std::string known;
    for (const box_position& q : j.box->positions) known += (known.empty() ? "" : ", ") + q.levers;
    return status::usage("--levers \"" + *o.levers + "\": no such lever position; the box has " +
                         known);
  }
  return times(j.fixed, p->ratio);
}

// A 1-pair train `a` written without its idler, placed with the idler
// find takes for it (best_arrangement, a part's gear with its partner by
// `partners`), else with the spare gear of the most room (the first of
// equal room) as it comes nearest; nothing when no gear is spare.
std::optional<train_layout> with_idler(const lathe_profile& p, const std::vector<int>& spare,
                                       const std::vector<idle_partner>& partners,
                                       const train_arrangement& a) {
  const std::span<const int> drivers(a.drivers.data() + (p.axle_gear ? 1 : 0),
                                     a.drivers.size() - (p.axle_gear ? 1 : 0));
  if (std::optional<train_arrangement> fits = best_arrangement(
          p, drivers, a.driven, spare, spare_partners(partners, a.drivers, a.driven)))
    return place_train(p, *fits);
  std::optional<train_layout> nearest;
  for (auto z = spare.begin(); z != spare.end(); z = std::upper_bound(z, spare.end(), *z)) {
    train_arrangement t = a;
    t.idler = *z;
    train_layout l = place_train(p, t);
    if (!nearest || l.room_mm > nearest->room_mm) nearest = std::move(l);
  }
  return nearest;
}

// Whether `l` fails because its gears do not reach from the axle to the
// leadscrew.
bool falls_short(const train_layout& l) {
  const layout_check* worst = worst_check(l);
  return !l.fits && worst && worst->kind == check_kind::meets && worst->side == limit_side::at_most;
}

// For a train of 1 or 2 pairs that falls short: the gears of `a` with an
// idler of `spare` in place of its own (1 pair: one idler; 2 pairs: one
// before or, on two studs, after the compound), the one that fits with the
// most room, the fewest teeth of equal room; nothing when none does. A
// part's gear of `j` as the idler stands with its partner.
std::optional<train_layout> idler_that_takes_it(const lathe_profile& p, const job& j,
                                                const std::vector<int>& held,
                                                const std::vector<int>& spare,
                                                const train_arrangement& a) {
  // A 2-pair train's idler takes the second stud.
  if (a.driven.size() > 2 || (a.driven.size() == 2 && p.studs < 2)) return std::nullopt;
  std::vector<std::array<int, 2>> places;
  for (auto z = spare.begin(); z != spare.end(); z = std::upper_bound(z, spare.end(), *z)) {
    places.push_back({*z, 0});
    if (a.driven.size() == 2) places.push_back({0, *z});
  }
  std::optional<train_layout> best;
  for (const std::array<int, 2>& idlers : places) {
    train_arrangement t = a;
    t.idler = idlers[0];
    t.stud2_idler = idlers[1];
    t.idler_partner = t.stud2_idler_partner = 0;
    train_layout l = place_train(p, with_idle_partners(j.compounds, held, t));
    if (l.fits && (!best || l.room_mm > best->room_mm)) best = std::move(l);
  }
  return best;
}

// The unit a pitch cut is told in: the thread's, else on a gearbox the
// plate's (TPI on an inch box), else mm.
pitch_unit plate_unit(const options& o, const job& j) {
  if (o.thread) return o.thread->unit;
  if (!j.box) return pitch_unit::mm;
  if (!j.box->entries.empty()) return j.box->entries.front().cut.unit;
  return j.leadscrew ? j.leadscrew->unit : pitch_unit::mm;
}

// What the train `a` cuts behind `fixed` (the lathe's, and the box's at a
// position), and its error against the thread asked: into `r`.
void tell_cut(const options& o, const job& j, const train_arrangement& a, const quantity& fixed,
              fit_report& r) {
  const quantity exact_ratio = train_ratio(a.drivers, a.driven);
  const double ratio = exact_ratio.value;
  r.ratio = ratio;
  r.leadscrew = j.leadscrew;
  r.set_aside = j.set_aside;
  r.thread = o.thread;
  r.starts = o.starts;
  r.left = o.left;
  if (!j.leadscrew) return;
  const pitch_unit unit = o.thread ? o.thread->unit : r.unit;
  // With a thread, what one start's pitch comes to: the lead over the starts.
  const quantity per_start =
      over(fixed, exactly(fraction{static_cast<fraction_term>(o.starts), 1}));
  r.pitch_cut = pitch_cut(exact_ratio, unit, *j.leadscrew, o.thread ? per_start : fixed);
  if (!o.thread) return;
  const target_ratio t = thread_target(lead_of(*o.thread, o.starts), *j.leadscrew, fixed);
  const int pairs = static_cast<int>(a.driven.size());
  if (usable(t) && pairs <= common::kMaxPairs) {
    // Scored as find scores it, so that "exact" means exact.
    const rank_target target = make_rank_target(t);
    const train scored =
        to_train(target, score_train(target, a.drivers.data(), a.driven.data(), pairs));
    r.error_percent = scored.error_percent;
    r.exact = scored.exact;
  } else if (usable(t)) {
    r.error_percent = common::percent_error(ratio, t.value);
  }
}

// Without --levers: what `a` cuts at each position of the
// box, in the plate's unit (the thread's, with one); with a thread, the
// positions that cut it within --accuracy (exactly, without), else the
// nearest.
void cuts_at_positions(const options& o, const job& j, const train_arrangement& a, fit_report& r) {
  if (!j.box || !j.leadscrew) return;
  r.unit = plate_unit(o, j);
  std::vector<position_cut> all;
  for (const box_position& p : j.box->positions) {
    const quantity fixed = times(j.fixed, p.ratio);
    position_cut c{p.levers, 0.0, std::nullopt, false};
    if (o.thread) {
      fit_report at;
      tell_cut(o, j, a, fixed, at);
      c.pitch = at.pitch_cut.value_or(0.0);
      c.error_percent = at.error_percent;
      c.exact = at.exact;
    } else {
      c.pitch = pitch_cut(train_ratio(a.drivers, a.driven), r.unit, *j.leadscrew, fixed);
    }
    all.push_back(std::move(c));
  }
  if (!o.thread) {
    r.positions = std::move(all);
    return;
  }
  const double within = o.accuracy.value_or(0.0);
  for (const position_cut& c : all)
    if (c.exact || (c.error_percent && std::fabs(*c.error_percent) <= within))
      r.positions.push_back(c);
  if (!r.positions.empty() || all.empty()) return;
  const auto off = [](const position_cut& c) {
    return c.error_percent ? std::fabs(*c.error_percent) : HUGE_VAL;
  };
  r.positions.push_back(*std::min_element(
      all.begin(), all.end(), [&](const auto& x, const auto& y) { return off(x) < off(y); }));
}

// The gears `a` takes, ascending.
std::vector<int> gears_used(const train_arrangement& a) {
  std::vector<int> used(a.drivers.begin(), a.drivers.end());
  used.insert(used.end(), a.driven.begin(), a.driven.end());
  for (int idler : {a.idler, a.stud2_idler, a.idler_partner, a.stud2_idler_partner})
    if (idler) used.push_back(idler);
  std::sort(used.begin(), used.end());
  return used;
}

// Why the train `a` cannot go on as written with the gears `held`: a gear
// the list lacks, or a compound part used apart; empty when neither.
std::string refusal(const options& o, const job& j, const std::vector<int>& held,
                    const train_arrangement& a, int axle_gear) {
  if (const std::string lacking = gears_short(held, gears_used(a), axle_gear); !lacking.empty())
    return quoted_train(o.train_text) + ": the gear list holds " + lacking;
  // An idle gear written beside an idler is the other gear of its part.
  if (const std::optional<compound_part> pair = idle_pair_unknown(j.compounds, a))
    return quoted_train(o.train_text) + ": the gear list has no " + std::to_string(pair->first) +
           "/" + std::to_string(pair->second) + " part for " + std::to_string(pair->first) +
           " to stand as an idler with " + std::to_string(pair->second) + " idle beside it";
  // A compound part goes on whole, or stands as an idler by one gear.
  if (const std::optional<compound_part> apart = compound_apart(j.compounds, held, a)) {
    const std::string part = std::to_string(apart->first) + "/" + std::to_string(apart->second);
    return quoted_train(o.train_text) + ": the " + part +
           " is one part: its two gears go on one stud, driven by the gear before and driving "
           "the one after (as in 30:127-120:60), or one of them stands as an idler";
  }
  return {};
}

}  // namespace

command_outcome<fit_report> run_fit(const options& o, const job& j, const lathe_profile* profile) {
  command_outcome<fit_report> out;
  fit_report& r = out.value;
  if (profile) r.profile = *profile;
  r.banjo = profile != nullptr;
  if (o.levers) r.unit = plate_unit(o, j);
  const outcome<quantity> fixed = through_box(o, j);
  if (!fixed) {
    out.result = fixed.error();
    return out;
  }
  if (o.levers) r.levers = find_position(*j.box, *o.levers)->levers;
  outcome<train_arrangement> a = read_arrangement(o.train_text);
  if (!a) {
    out.result = status::usage(quoted_train(o.train_text) + ": " + a.error().message);
    return out;
  }
  const int axle_gear = profile ? profile->axle_gear : j.axle_gear;
  if (axle_gear && a->drivers.front() != axle_gear) {
    out.result = status::usage(quoted_train(o.train_text) +
                               ": the first driver is the axle gear, " + std::to_string(axle_gear));
    return out;
  }
  // The job's teeth hold the axle gear as one more gear. A gear too large
  // for the cover is still the list's: the train names it, and its layout
  // says it does not go on.
  std::vector<int> held;
  std::merge(j.teeth.begin(), j.teeth.end(), j.too_large.begin(), j.too_large.end(),
             std::back_inserter(held));
  if (const std::string why = refusal(o, j, held, *a, axle_gear); !why.empty()) {
    out.result = status::usage(why);
    return out;
  }
  if (!profile) {
    r.train = arrangement_text(*a);
    tell_cut(o, j, *a, *fixed, r);
    // The plate's turning keys count without a banjo: the meshes as written.
    if (j.hand.given()) r.turn = turning_of(j.hand, meshes_of(*a), o.left);
    if (!o.levers) {
      r.pitch_cut.reset();
      r.error_percent.reset();
      cuts_at_positions(o, j, *a, r);
    }
    return out;
  }
  if (a->driven.size() == 1 && !a->idler) {
    const std::string given = arrangement_text(*a);
    std::optional<train_layout> placed =
        with_idler(*profile, spare_gears(j.teeth, a->drivers, a->driven),
                   idle_partners(j.compounds, held), *a);
    if (!placed) {
      // A train that cannot be put on does not fit, whatever the lathe.
      out.result = {failure::does_not_fit,
                    quoted_train(o.train_text) + " does not fit: " + std::string(kNoIdlerText)};
      return out;
    }
    r.given = given;
    // The nearest of idlers that do not fit is placed without partners.
    const train_arrangement w = with_idle_partners(j.compounds, held, placed->arrangement);
    const bool partnered = w.idler_partner != placed->arrangement.idler_partner ||
                           w.stud2_idler_partner != placed->arrangement.stud2_idler_partner;
    *a = w;
    r.layout = partnered ? place_train(*profile, *a) : std::move(*placed);
  } else {
    // An idler that is a compound's gear brings its partner, idle beside it.
    *a = with_idle_partners(j.compounds, held, *a);
    r.layout = place_train(*profile, *a);
  }
  r.train = arrangement_text(*a);
  if (falls_short(r.layout))
    r.with_idler =
        idler_that_takes_it(*profile, j, held, spare_gears(j.teeth, a->drivers, a->driven), *a);
  tell_cut(o, j, *a, *fixed, r);
  // A box and no --levers: the train's cut without the box's ratio says
  // nothing; what it cuts through each position does.
  if (j.box && !o.levers) {
    r.pitch_cut.reset();
    r.error_percent.reset();
    cuts_at_positions(o, j, *a, r);
  }
  if (profile->right_hand > 0 || profile->tumbler != 0 || o.left)
    r.turn = turning_of(*profile, meshes_of(*a), o.left);
  return out;
}

}  // namespace frontend
