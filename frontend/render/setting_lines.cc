/*
 * Turns a setting into key and value pairs, and such pairs into aligned text. setting_lines
 * decides which lines there are and in what order; setting_text only pads keys and wraps values,
 * so a caller can add lines of its own between the two steps.
 */
#include "frontend/render/setting_lines.h"

#include <algorithm>

#include "frontend/render/train_text.h"

namespace frontend {

std::vector<setting_line> setting_lines(const report_setting& s, double accuracy,
                                        const std::vector<std::string>& default_series,
                                        const std::vector<int>* teeth, bool error_line) {
  std::vector<setting_line> lines;
  lines.push_back({"leadscrew", describe(*s.leadscrew)});
  // Only an exact 1 is left out; a value that equals 1 without being exact is still shown.
  if (!(s.fixed.exact && s.fixed.exact_value == fraction{1, 1}))
    lines.push_back({"fixed", amount_text(s.fixed)});
  if (teeth) {
    std::string listed;
    for (int t : *teeth) listed += (listed.empty() ? "" : " ") + std::to_string(t);
    lines.push_back({"gears", listed + " (" + trains_text(s) + ")"});
  } else {
    lines.push_back({"gears", gears_text(s)});
  }
  if (std::string cover = cover_text(s); !cover.empty()) lines.push_back({"cover", cover});
  if (std::string bore = bore_text(s); !bore.empty()) lines.push_back({"bore", bore});
  if (std::string box = box_text(s); !box.empty()) lines.push_back({"gearbox", box});
  if (std::string aside = set_aside_text(s.set_aside); !aside.empty())
    lines.push_back({"profile", aside, true});
  lines.push_back({"accuracy", short_number(accuracy, 6) +
                                   " %: the fewest pairs within it, else the nearest train"});
  if (!default_series.empty()) lines.push_back({"series", default_series_text(default_series)});
  if (error_line) lines.push_back({"error", std::string(kLeadErrorText)});
  return lines;
}

std::string setting_text(const std::vector<setting_line>& lines) {
  // The widest key, "candidates:", and a blank.
  constexpr std::size_t kValueColumn = 12;
  // A wrapped value longer than the rest of 80 columns goes on under
  // itself, broken at blanks.
  constexpr std::size_t kWidth = 80;
  std::string s;
  for (const setting_line& l : lines) {
    std::string key = l.key + ":";
    // The key's size + 1 keeps a blank after a key too long for the column: "leadscrew:" is padded
    // from 10 to 12, while a key of 14 becomes 15.
    key.resize(std::max(kValueColumn, key.size() + 1), ' ');
    std::string line = key;
    for (std::size_t at = 0; at <= l.value.size();) {
      // After the last blank find gives npos, so min ends the last word at the value's end. For "2
      // mm", at goes 0, 2, 5 and the loop stops.
      const std::size_t blank = std::min(l.value.find(' ', at), l.value.size());
      const std::string word = l.value.substr(at, blank - at);
      // The first test keeps a first word on the key's line however long it is. With 72 columns
      // filled, a word of 7 makes exactly 80 and stays; one of 8 moves down.
      if (l.wrapped && line.size() > key.size() && line.size() + 1 + word.size() > kWidth) {
        s += line + "\n";
        line = std::string(key.size(), ' ') + word;
      } else {
        line += (line.size() > key.size() ? " " : "") + word;
      }
      at = blank + 1;
    }
    s += line + "\n";
  }
  return s;
}

}  // namespace frontend
