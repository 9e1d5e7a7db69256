/*
 * Turns gear trains into their written form and reads that form back into a train_arrangement.
 * Writing goes from arrangement_text, which handles one pair with two idlers itself, to train_text
 * for the rest. Reading first splits the text into number groups and separators, then decides from
 * their shape which kind of train it is.
 */
#include "frontend/core/lathe/written_train.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/limits.h"

namespace frontend {
namespace {

constexpr std::string_view kNotATrain = "not a train such as 30:60-68:72";

}  // namespace

std::string train_text(std::span<const int> drivers, std::span<const int> driven, int idler) {
  if (drivers.size() == 1 && driven.size() == 1 && idler)
    return std::to_string(drivers[0]) + "-" + std::to_string(idler) + "-" +
           std::to_string(driven[0]);
  std::string s;
  for (size_t i = 0; i < drivers.size() && i < driven.size(); ++i) {
    if (i > 0) s += '-';
    s += std::to_string(drivers[i]) + ":" + std::to_string(driven[i]);
  }
  return s;
}

std::string arrangement_text(const train_arrangement& a) {
  if (a.drivers.size() == 1 && a.driven.size() == 1 && a.idler && a.stud2_idler)
    return std::to_string(a.drivers[0]) + "-" + std::to_string(a.idler) + "-" +
           std::to_string(a.stud2_idler) + "-" + std::to_string(a.driven[0]);
  return train_text(a.drivers, a.driven, a.idler);
}

outcome<train_arrangement> read_arrangement(std::string_view text) {
  // The tooth counts in groups between the "-", and every separator.
  std::vector<std::vector<int>> groups(1);
  std::vector<char> seps;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    int v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    // from_chars takes a leading minus and reports overflow through ec, so "30:-5" fails on v < 1
    // and a huge number on ec.
    if (ec != std::errc() || next == p || v < 1 || v > common::kMaxTeeth) {
      return status::usage(std::string(kNotATrain) + " (tooth counts 1 to " +
                           std::to_string(common::kMaxTeeth) + ")");
    }
    groups.back().push_back(v);
    p = next;
    if (p == end) break;
    // A separator must have a number after it, so "30:60-" is refused here.
    if ((*p != ':' && *p != '-') || p + 1 == end) {
      return status::usage(std::string(kNotATrain));
    }
    seps.push_back(*p);
    // A "-" opens a new group while ":" stays in it: "30:60-68:72" gives {30, 60} and {68, 72}.
    if (*p == '-') groups.emplace_back();
    ++p;
  }
  train_arrangement a;
  // Without a ":" each group holds exactly one number, which makes the [0] accesses below valid.
  if (std::count(seps.begin(), seps.end(), ':') == 0 &&
      (groups.size() == 3 || groups.size() == 4)) {
    // d-idler-n, or d-idler-idler-n on two studs
    a.drivers = {groups[0][0]};
    a.driven = {groups.back()[0]};
    a.idler = groups[1][0];
    if (groups.size() == 4) a.stud2_idler = groups[2][0];
    return a;
  }
  for (const auto& g : groups) {
    // Empty text also ends here, its one group having no numbers, as do "30-60" and "30:60:68".
    if (g.size() != 2) {
      return status::usage(std::string(kNotATrain) + " (each pair driver:driven)");
    }
    a.drivers.push_back(g[0]);
    a.driven.push_back(g[1]);
  }
  if (static_cast<int>(a.driven.size()) > kMaxLayoutPairs) {
    return status::usage("a train on the lathe has at most " + std::to_string(kMaxLayoutPairs) +
                         " pairs");
  }
  return a;
}

}  // namespace frontend
