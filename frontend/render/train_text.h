// How a train and its numbers are written in the tables and CSV.
#ifndef TOOTHSET_FRONTEND_RENDER_TRAIN_TEXT_H_
#define TOOTHSET_FRONTEND_RENDER_TRAIN_TEXT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/commands/report.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {

/// The train as written (train_text in frontend/core/lathe/written_train.h),
/// the drivers and the driven each in ascending order: "30:48-68:90".
std::string train_text(const train& t);

/// The train as it goes on the lathe when `layout` holds its placing (its
/// arrangement as written: "68:60-30:72", "57-50-45" with the idler), else
/// as train_text writes it.
std::string placed_train_text(const train& t, const std::optional<train_layout>& layout);

/// The room a placed train leaves, as a table shows it: "12.5 mm".
std::string room_text(const train_layout& l);

/// Why a train that fits no arrangement does not go on, in short: its
/// nearest arrangement's miss_text, or kNoIdlerText.
std::string misfit_text(const misfit_train& m);

/// Tooth counts separated by blanks: "30 68".
std::string teeth_text(const std::vector<int>& teeth);

/// A number with all the digits that tell its double apart (the shortest
/// text that reads back as the same double): "0.4722222222222222".
std::string full_number(double v);

/// A number with `digits` significant digits, as %g writes it.
std::string short_number(double v, int digits);

/// The error for CSV: "0" for an exact train and only for it, else signed
/// ("+0.0525", "-4.6296296296296294e-02", "+0" for an inexact error that
/// rounds to 0) with all its digits.
std::string csv_error(const train& t);

/// The error for a table: "exact", or signed with 4 significant digits and
/// " %": "-0.0463 %".
std::string table_error(const train& t);
/// The same for an error alone: "exact" when `exact`, else as above.
std::string table_error(double error_percent, bool exact);

/// A pitch amount in `unit` as a table shows it, with 7 significant digits:
/// "1.499306 mm", "20.01 tpi", "module 1.500001".
std::string table_pitch(double amount, pitch_unit unit);

/// "trains of 1 pair", "trains of 1 to 3 pairs"; with `fit`, followed by
/// ", only those that fit".
std::string trains_of(int max_pairs, bool fit);

/// trains_of for `s`, and where the banjo's studs cut the pairs short,
/// what they carry: "trains of 1 to 3 pairs, only those that fit (2 pairs
/// at most go on 1 stud)".
std::string trains_text(const report_setting& s);

/// A header's gears line: "16, trains of 1 to 2 pairs", the axle's own
/// gear said apart ("14 and the axle gear, ...").
std::string gears_text(const report_setting& s);

/// The gears left out as too large for the lathe's gear cover, as a header
/// says it: "no gear of more than 80 teeth goes on: 100 127 left out";
/// empty when none is.
std::string cover_text(const report_setting& s);

/// The header line's text for the gear list's profile keys that a
/// --profile stood for: "from --profile alone; the gear list's axle-gear:
/// and obstacle: set aside"; empty when there are none.
std::string set_aside_text(const std::vector<std::string_view>& keys);

/// The gears left out as going on no shaft of the lathe: "no gear of
/// fewer than 23 teeth goes on a shaft: 20 left out"; empty when none.
std::string bore_text(const report_setting& s);

/// A gearbox lathe's box as a header says it: "24 lever positions, standard
/// gears 30:127:60"; empty without a box.
std::string box_text(const report_setting& s);

/// The gears by position as they go on: "A 45  B 55  C 50  D 65", each
/// idler as "idler 65".
std::string positions_text(const train_layout& l);

/// What a chart's error is, as its header and its page say it: the error of
/// the lead, which a larger ratio makes longer for mm and TPI threads alike.
inline constexpr std::string_view kLeadErrorText =
    "of the lead (advance per turn), in mm and tpi: + longer, - shorter";

/// The chart's default series `series` as its header names them:
/// "metric-coarse, unc (by default; see --series, --threads)".
std::string default_series_text(const std::vector<std::string>& series);

/// The studs as CSV gives them: "x y" in mm, ";" between studs.
std::string studs_text(const train_layout& l);

/// The position columns that `layouts` use, in the order they go on ("A"
/// to "F"), then "idler" when one has an idler and "idler 2" when one has
/// a second; none for no layout.
std::vector<std::string> position_columns(const std::vector<const train_layout*>& layouts);

/// The teeth of the gear of `l` at the position column `name`, or "".
std::string position_cell(const train_layout& l, std::string_view name);

/// The shafts that any of `layouts` puts a gear on, in the order axle,
/// stud 1, stud 2, leadscrew: a chart's columns, one place on the lathe
/// each; none for no layout.
std::vector<shaft_id> shaft_columns(const std::vector<const train_layout*>& layouts);

/// The heading of a shaft's column: "axle", "stud 1", "stud 2",
/// "leadscrew".
std::string shaft_heading(shaft_id s);

/// The teeth of the gears of `l` on `s` in the order they go on, joined by
/// "-" as the train writes them ("50-30" for B and C on stud 1; a 1-pair
/// train's idler alone); "" when it has none there.
std::string shaft_cell(const train_layout& l, shaft_id s);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_TRAIN_TEXT_H_
