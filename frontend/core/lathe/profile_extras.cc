/*
 * Reads and writes the values of three kinds of profile key: a thread dial, a count of meshes and
 * a yes or no. A dial is kept as an object, the other two as a plain number, and extra_value_text
 * turns either form back into text. Bounds are left to the caller.
 */
#include "frontend/core/lathe/profile_extras.h"

#include <charconv>
#include <utility>

#include "frontend/core/dial/thread_dial.h"
#include "frontend/core/lathe/turning.h"
#include "frontend/core/lathe/written_train.h"
#include "util/text.h"

namespace frontend {
namespace {

// A whole number of digits alone.
std::optional<int> whole(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text: "40:65:40" stops at the first colon and gives nothing,
  // which lets the caller try it as a train. Empty or overflowing text gives nothing too.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

profile_value number(double v) {
  profile_value p;
  p.number = v;
  return p;
}

}  // namespace

bool reads_extra(profile_reader reader) {
  return reader == profile_reader::thread_dial || reader == profile_reader::mesh_count ||
         reader == profile_reader::yes_no;
}

std::string_view extra_refusal(profile_reader reader) {
  switch (reader) {
    case profile_reader::thread_dial:
      return "not a dial such as 16 teeth 8 marks";
    case profile_reader::mesh_count:
      return "not a count of meshes such as 2, nor a train such as 40:65:40";
    case profile_reader::yes_no:
      return "yes or no";
    default:
      return {};
  }
}

outcome<profile_value> read_extra_value(profile_reader reader, std::string_view value) {
  const status refused = status::input(std::string(extra_refusal(reader)));
  if (reader == profile_reader::thread_dial) {
    outcome<thread_dial> d = read_thread_dial(value);
    // A dial's error comes from its own parser; the other readers answer with the fixed refusal
    // text.
    if (!d) return d.error();
    profile_value v;
    v.dial = std::move(*d);
    return v;
  }
  if (reader == profile_reader::mesh_count) {
    if (const std::optional<int> n = whole(value)) return number(*n);
    const outcome<train_arrangement> a = read_arrangement(value);
    if (!a) return refused;
    // Only the count is kept, so a value given as a train is written back as a number.
    return number(meshes_of(*a));
  }
  if (util::equal_ignoring_case(value, "yes")) return number(1.0);
  if (util::equal_ignoring_case(value, "no")) return number(0.0);
  return refused;
}

std::string extra_value_text(profile_reader reader, const profile_value& v) {
  if (reader == profile_reader::thread_dial) return v.dial ? thread_dial_text(*v.dial) : "";
  if (reader == profile_reader::mesh_count) return std::to_string(static_cast<int>(v.number));
  return v.number != 0 ? "yes" : "no";
}

}  // namespace frontend
