// Fuzzes the profile reader: a --profile file's bytes read for their header
// lines, as the front end reads one, and settled into a lathe. Checked:
// every message and warning is one line; a refused file is an input
// failure, a profile that cannot be settled a usage error; a settled
// profile keeps within its rules; and its text reads back as itself.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/commands/list_file.h"
#include "frontend/core/lathe/lathe_profile.h"

namespace {

using frontend::lathe_profile;

void one_line(const std::string& text) {
  if (text.empty() || text.find('\n') != std::string::npos || text.find('\r') != std::string::npos)
    __builtin_trap();
}

bool finite_at_least(double v, double least) { return std::isfinite(v) && v >= least; }

// The rules settle_profile promises.
void check_rules(const lathe_profile& p) {
  if (!finite_at_least(p.module_mm, 0) || p.module_mm == 0) __builtin_trap();
  if (!finite_at_least(p.centres_mm, 0) || p.centres_mm == 0) __builtin_trap();
  if (p.studs != 1 && p.studs != 2) __builtin_trap();
  if (!finite_at_least(p.reach_min_mm, 0) || !(p.reach_max_mm >= p.reach_min_mm) ||
      !std::isfinite(p.reach_max_mm))
    __builtin_trap();
  if (!(p.angle_min_deg >= -180 && p.angle_min_deg <= p.angle_max_deg && p.angle_max_deg <= 180))
    __builtin_trap();
  for (double shaft : {p.axle_shaft_mm, p.leadscrew_shaft_mm, p.stud_shaft_mm, p.clearance_mm})
    if (!finite_at_least(shaft, 0)) __builtin_trap();
  if (p.axle_gear < 0 || p.largest_gear < 0) __builtin_trap();
  if (p.largest_gear > 0 && p.axle_gear > p.largest_gear) __builtin_trap();
}

// Whether the profile's text, to four decimals, still holds what must be
// above 0: a module or a length under half of 0.0001 is written as 0.
bool written_whole(const lathe_profile& p) {
  constexpr double kLeast = 0.00005;
  return (p.dp > 0 || p.module_mm >= kLeast) && p.centres_mm >= kLeast && p.reach_max_mm >= kLeast;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  frontend::gear_file_rules headers;
  headers.headers_only = true;
  const frontend::list_file_reading read = frontend::parse_list_file(bytes, "p.profile", headers);
  for (const std::string& w : read.warnings) {
    one_line(w);
    if (w.rfind("p.profile:", 0) != 0) __builtin_trap();
  }
  if (!read.file) {
    one_line(read.file.error().message);
    if (read.file.error().kind != frontend::failure::input) __builtin_trap();
    return 0;
  }
  const frontend::outcome<lathe_profile> settled = frontend::settle_profile(read.file->profile);
  if (!settled) {
    one_line(settled.error().message);
    if (settled.error().kind != frontend::failure::input) __builtin_trap();
    return 0;
  }
  check_rules(*settled);
  if (!written_whole(*settled)) return 0;
  // The text, read as a profile file, gives a profile of the same text.
  const std::string text = frontend::profile_text(*settled);
  const frontend::list_file_reading again = frontend::parse_list_file(text, "text", headers);
  if (!again.file || !again.warnings.empty()) __builtin_trap();
  const frontend::outcome<lathe_profile> back = frontend::settle_profile(again.file->profile);
  if (!back || frontend::profile_text(*back) != text) __builtin_trap();
  return 0;
}
