// Fuzzes the reader of a train as written ("30:60-68:72", "56:60:40-24:48",
// "40-65-40"), and places what it reads on a two-stud lathe. Checked: a
// refusal gives its reason on one line; a train read is 1 to 3 pairs of
// tooth counts in range (idlers only with one or two pairs, the two studs
// not exceeded); written again it reads back as itself; and placed, it fits
// only when every check holds.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/limits.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/lathe/written_train.h"

namespace {

using frontend::train_arrangement;

bool in_range(int teeth) { return teeth >= 1 && teeth <= common::kMaxTeeth; }

void check_arrangement(const train_arrangement& a) {
  const size_t pairs = a.driven.size();
  if (pairs < 1 || pairs > static_cast<size_t>(frontend::kMaxLayoutPairs)) __builtin_trap();
  if (a.drivers.size() != pairs) __builtin_trap();
  for (size_t i = 0; i < pairs; ++i)
    if (!in_range(a.drivers[i]) || !in_range(a.driven[i])) __builtin_trap();
  for (int idler : {a.idler, a.stud2_idler})
    if (idler != 0 && (pairs > 2 || !in_range(idler))) __builtin_trap();
  if (pairs == 2 && a.idler && a.stud2_idler) __builtin_trap();
  if (pairs == 1 && a.stud2_idler && !a.idler) __builtin_trap();
}

// A two-stud bench lathe with a cover, so that every kind of check comes up.
frontend::lathe_profile lathe() {
  frontend::lathe_profile p;
  p.module_mm = 1;
  p.centres_mm = 115;
  p.studs = 2;
  p.reach_min_mm = 45;
  p.reach_max_mm = 150;
  p.angle_min_deg = -30;
  p.angle_max_deg = 120;
  p.axle_shaft_mm = 20;
  p.leadscrew_shaft_mm = 16;
  p.stud_shaft_mm = 16;
  p.largest_gear = 127;
  return p;
}

void check_layout(const frontend::train_layout& l) {
  bool all_ok = true;
  for (const frontend::layout_check& c : l.checks) {
    all_ok = all_ok && c.ok;
    if (std::isnan(c.measure) || std::isnan(c.limit)) __builtin_trap();
  }
  if (l.fits && (!all_ok || !l.placed || l.room_mm < -frontend::kLimitToleranceMm))
    __builtin_trap();
  for (const frontend::point& s : l.studs)
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const frontend::outcome<train_arrangement> a = frontend::read_arrangement(text);
  if (!a) {
    const std::string& error = a.error().message;
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  check_arrangement(*a);
  const std::string written = frontend::arrangement_text(*a);
  const frontend::outcome<train_arrangement> again = frontend::read_arrangement(written);
  if (!again || again->drivers != a->drivers || again->driven != a->driven ||
      again->idler != a->idler || again->stud2_idler != a->stud2_idler ||
      frontend::arrangement_text(*again) != written)
    __builtin_trap();
  // A 1-pair train is placed with its idler; without one it has no place.
  if (a->driven.size() == 1 && a->idler == 0) return 0;
  static const frontend::lathe_profile kLathe = lathe();
  check_layout(frontend::place_train(kLathe, *a));
  return 0;
}
