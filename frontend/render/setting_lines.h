// The setting a chart or a buy was worked out for, as the lines above its
// table say it, in text and on the page alike.
#ifndef TOOTHSET_FRONTEND_RENDER_SETTING_LINES_H_
#define TOOTHSET_FRONTEND_RENDER_SETTING_LINES_H_

#include <string>
#include <vector>

#include "frontend/commands/report.h"

namespace frontend {

/// One line of a setting: its key ("leadscrew") and its text.
struct setting_line {
  std::string key;
  std::string value;
  /// Whether text breaks it at blanks to keep within 80 columns.
  bool wrapped = false;
};

/// What a chart or a buy says of its setting, in order: the leadscrew, the
/// fixed gearing unless it is 1, the gears and the trains (with `teeth`
/// the gears listed, else counted), the cover, a gearbox, the gear list's
/// profile keys a --profile set aside, the accuracy, the default
/// series, and with `error_line` how a thread's error is given.
std::vector<setting_line> setting_lines(const report_setting& s, double accuracy,
                                        const std::vector<std::string>& default_series,
                                        const std::vector<int>* teeth, bool error_line);

/// The lines as a text report writes them: "leadscrew:  2 mm", the values
/// in one column; a wrapped one too long for 80 columns broken at blanks,
/// going on under itself.
std::string setting_text(const std::vector<setting_line>& lines);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_SETTING_LINES_H_
