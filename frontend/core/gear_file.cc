/*
 * Reads a gear list's text line by line into headers and tooth counts. A line scanner, which keeps
 * its state from line to line, tells where the data begins and ends; lines before it set the
 * leadscrew, the fixed gearing, the profile or the title, and gear lines add a tooth count. A bad
 * leadscrew, fixed or gear line becomes a warning and reading goes on, so success means just that
 * some gear was read.
 */
#include "frontend/core/gear_file.h"

#include <algorithm>

#include "common/gear_lines.h"
#include "util/text.h"

namespace frontend {
namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kShownLength = 40;

// The header value after `key` (lower case, with its colon) at the start of
// `line`, trimmed; nothing when the line is no such header.
std::optional<std::string_view> header_value(std::string_view line, std::string_view key) {
  if (!util::starts_with_ignoring_case(line, key)) return std::nullopt;
  return util::trim(line.substr(key.size()));
}

// The line as a warning shows it: at most kShownLength characters, control
// characters as "?", in quotes.
std::string shown(std::string_view line) {
  std::string s;
  for (char c : line.substr(0, kShownLength))
    s += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  if (line.size() > kShownLength) s += "...";
  return "\"" + s + "\"";
}

// The tooth count of a gear line, when its first field is a whole number
// from 1 to kMaxTeeth.
std::optional<int> tooth_count(std::string_view line) {
  const std::string_view field = common::first_field(line);
  // Five digits keep the sum far below what an int holds. Leading zeros count towards them:
  // "00060" reads as 60, "000060" is refused.
  if (field.empty() || field.size() > 5) return std::nullopt;
  int teeth = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    teeth = teeth * 10 + (c - '0');
  }
  if (teeth < 1 || teeth > common::kMaxTeeth) return std::nullopt;
  return teeth;
}

}  // namespace

bool parse_gear_file(std::string_view text, const std::string& name, gear_file& out) {
  out = gear_file{};
  // Without a Ctrl-Z, find gives npos and the whole text stays.
  text = text.substr(0, text.find(kCtrlZ));

  common::gear_line_scanner lines;
  int number = 0;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    ++number;
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = util::trim(line.substr(0, line.find('\0')));  // a NUL ends the line's text
    const std::string where = name + ":" + std::to_string(number) + ": ";

    switch (lines.next(line)) {
      case common::line_kind::start_marker:
      case common::line_kind::passed_over:
        continue;
      case common::line_kind::end_marker:
        // Leaves the switch alone; the break after it ends the loop, while the other cases go on
        // with the next line.
        break;
      case common::line_kind::before_data:
        if (auto v = header_value(line, "leadscrew:")) {
          pitch_reading r = read_pitch(*v, true);
          if (r.error == pitch_error::none)
            out.leadscrew = r.value;
          else
            out.warnings.push_back(where + shown(line) +
                                   " is not a leadscrew pitch in mm or tpi; line left out");
        } else if (auto f = header_value(line, "fixed:")) {
          number_reading r = read_number(*f);
          if (r.error == number_error::none)
            out.fixed = r.value;
          else
            out.warnings.push_back(where + shown(line) + " is not a positive ratio; line left out");
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
          // A colon does not make a header: with an unknown key, as in "Spares: shop", the line
          // can still be the title.
          const std::string key = util::lower(util::trim(line.substr(0, colon)));
          if (is_profile_key(key)) {
            // The first profile error alone is kept, and it does not change the return value, so a
            // caller must look at `profile_error` itself.
            const std::string e = read_profile_value(key, line.substr(colon + 1), out.profile);
            if (!e.empty() && out.profile_error.empty()) out.profile_error = where + e;
          } else if (out.title.empty() && !line.empty()) {
            out.title = line;
          }
        } else if (out.title.empty() && !line.empty()) {
          out.title = line;
        }
        continue;
      case common::line_kind::gear:
        if (auto teeth = tooth_count(line))
          out.teeth.push_back(*teeth);
        else
          out.warnings.push_back(where + shown(line) +
                                 " is not a positive whole tooth count; line left out");
        continue;
    }
    break;  // the end marker
  }
  // Ascending, with equal counts kept, as one entry stands for one gear.
  std::stable_sort(out.teeth.begin(), out.teeth.end());
  return !out.teeth.empty();
}

}  // namespace frontend
