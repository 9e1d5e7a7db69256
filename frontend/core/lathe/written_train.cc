#include "frontend/core/lathe/written_train.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/limits.h"

namespace frontend {
namespace {

constexpr std::string_view kNotATrain = "not a train such as 30:60-68:72";

status not_a_train(std::string_view why = {}) {
  std::string message(kNotATrain);
  if (!why.empty()) message += " (" + std::string(why) + ")";
  return status::usage(message);
}

// The gears of a written train by shaft: each shaft's gears in the order
// they go on, the shafts from the axle to the leadscrew, and each shaft's
// idle gear (after a slash, 0 none); and whether any two gears mesh (a
// colon), which the old 1-pair form has none of.
struct written_shafts {
  std::vector<std::vector<int>> shafts{1};
  std::vector<int> idle{0};
  bool any_mesh = false;
};

outcome<written_shafts> split_shafts(std::string_view text) {
  written_shafts w;
  const char* p = text.data();
  const char* const end = p + text.size();
  bool after_slash = false;
  while (true) {
    int v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || next == p || v < 1 || v > common::kMaxTeeth)
      return not_a_train("tooth counts 1 to " + std::to_string(common::kMaxTeeth));
    if (after_slash)
      w.idle.back() = v;
    else
      w.shafts.back().push_back(v);
    p = next;
    if (p == end) return w;
    if ((*p != ':' && *p != '-' && *p != '/') || p + 1 == end) return not_a_train();
    // An idler's idle gear ends its stud: a colon must follow it.
    if (after_slash && *p != ':')
      return not_a_train("an idle gear after a slash stands alone beside its idler");
    after_slash = *p == '/';
    if (after_slash && w.idle.back() != 0) return not_a_train();
    if (*p == ':') {
      w.any_mesh = true;
      w.shafts.emplace_back();
      w.idle.push_back(0);
    }
    ++p;
  }
}

// The old form of a 1-pair train with its idlers: "20-40-80", "24-25-63-32".
outcome<train_arrangement> old_idler_form(const std::vector<int>& gears) {
  if (gears.size() != 3 && gears.size() != 4)
    return not_a_train("a colon between two gears that mesh");
  train_arrangement a;
  a.drivers = {gears.front()};
  a.driven = {gears.back()};
  a.idler = gears[1];
  if (gears.size() == 4) a.stud2_idler = gears[2];
  return a;
}

}  // namespace

std::string train_text(std::span<const int> drivers, std::span<const int> driven) {
  std::string s;
  for (size_t i = 0; i < drivers.size() && i < driven.size(); ++i) {
    if (i > 0) s += '-';
    s += std::to_string(drivers[i]) + ":" + std::to_string(driven[i]);
  }
  return s;
}

std::string arrangement_text(const train_arrangement& a) {
  const std::size_t pairs = std::min(a.drivers.size(), a.driven.size());
  if (pairs == 0) return "";
  std::string s = std::to_string(a.drivers[0]);
  const auto add_idler = [&s](int teeth, int idle) {
    if (teeth) s += ":" + std::to_string(teeth);
    if (teeth && idle) s += "/" + std::to_string(idle);
  };
  // Stud 1's idler stands next to the axle; stud 2's after it (1 pair) or
  // after the compound on stud 1 (2 pairs).
  add_idler(a.idler, a.idler_partner);
  if (pairs == 1) add_idler(a.stud2_idler, a.stud2_idler_partner);
  for (std::size_t i = 0; i < pairs; ++i) {
    s += ":" + std::to_string(a.driven[i]);
    if (i + 1 < pairs) s += "-" + std::to_string(a.drivers[i + 1]);
    if (i == 0 && pairs == 2) add_idler(a.stud2_idler, a.stud2_idler_partner);
  }
  return s;
}

outcome<train_arrangement> read_arrangement(std::string_view text) {
  outcome<written_shafts> read = split_shafts(text);
  if (!read) return read.error();
  const std::vector<std::vector<int>>& shafts = read->shafts;
  const std::vector<int>& idle = read->idle;
  if (!read->any_mesh && idle.front() != 0) return not_a_train();
  if (!read->any_mesh) return old_idler_form(shafts.front());
  if (shafts.front().size() != 1 || shafts.back().size() != 1)
    return not_a_train("one gear on the axle and one on the leadscrew");
  if (idle.front() != 0 || idle.back() != 0)
    return not_a_train("an idle gear after a slash stands beside an idler on a stud");
  train_arrangement a;
  a.drivers = {shafts.front()[0]};
  std::vector<int> idlers, idles;  // by stud, 0 for a compound
  for (std::size_t s = 1; s + 1 < shafts.size(); ++s) {
    const std::vector<int>& on = shafts[s];
    if (on.size() > 2) return not_a_train("at most two gears on one stud");
    if (on.size() == 1) {
      idlers.push_back(on[0]);
      idles.push_back(idle[s]);
      continue;
    }
    if (idle[s] != 0)
      return not_a_train("an idle gear after a slash stands beside an idler on a stud");
    idlers.push_back(0);
    idles.push_back(0);
    a.driven.push_back(on[0]);
    a.drivers.push_back(on[1]);
  }
  a.driven.push_back(shafts.back()[0]);
  if (static_cast<int>(a.driven.size()) > kMaxLayoutPairs)
    return status::usage("a train on the lathe has at most " + std::to_string(kMaxLayoutPairs) +
                         " pairs");
  if (idlers.size() > 2)
    return status::usage("a train on the lathe has at most two studs, each an idler or a compound");
  // Stud 1's idler, then stud 2's; a compound on stud 1 leaves stud 1's 0.
  if (!idlers.empty()) {
    a.idler = idlers[0];
    a.idler_partner = idles[0];
  }
  if (idlers.size() == 2) {
    a.stud2_idler = idlers[1];
    a.stud2_idler_partner = idles[1];
  }
  return a;
}

}  // namespace frontend
