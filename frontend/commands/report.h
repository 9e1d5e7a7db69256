// What the commands return: typed rows and the facts of their headers, for
// a renderer to write as a table, CSV or a page.
#ifndef TOOTHSET_FRONTEND_COMMANDS_REPORT_H_
#define TOOTHSET_FRONTEND_COMMANDS_REPORT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frontend/commands/fit_report.h"
#include "frontend/core/dial/dial_rule.h"
#include "frontend/core/dial/thread_dial.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/lathe/turning.h"
#include "frontend/core/quantity.h"
#include "frontend/core/threads/pitch.h"
#include "frontend/core/threads/target.h"
#include "frontend/core/train.h"

namespace frontend {

/// Why a 1-pair train without an idler cannot be put on at all, as `fit`
/// and `find --fit` say it.
inline constexpr std::string_view kNoIdlerText = "no gear of the list is left to be its idler";

/// A train that fits no arrangement, and the arrangement that comes
/// nearest (nearest_layout), its faults in its checks.
struct misfit_train {
  train value;
  /// With `no_idler`, the train alone, the axle gear its first driver, not
  /// placed (no checks).
  train_layout layout;
  bool within = false;  ///< within the accuracy asked (a chart's pick)
  /// A 1-pair train with no gear of the list left to be its idler.
  bool no_idler = false;
};

/// The work a report is about: the gears, the leadscrew, the fixed
/// gearing, the largest train, and whether only trains that fit were
/// searched.
struct report_setting {
  std::size_t gears = 0;
  /// The teeth of the gear fixed on the driving axle, one of `gears`; 0
  /// for none.
  int axle_gear = 0;
  int max_pairs = 0;
  /// With a profile whose banjo's studs carry fewer pairs than max_pairs
  /// (one stud carries 2): the studs and the most pairs they carry; else 0.
  int studs = 0;
  int pairs_on_studs = 0;
  std::optional<pitch> leadscrew;
  quantity fixed;        ///< 1 unless the options or the gear list say
  bool fit = false;      ///< only trains that fit on the lathe
  int largest_gear = 0;  ///< the most teeth the lathe's gear cover takes; 0: no limit
  /// The gears of the list left out as too large for the cover, ascending.
  std::vector<int> too_large;
  /// The gear list's profile keys that a --profile stood for (job::set_aside).
  std::vector<std::string_view> set_aside;
  /// With --fit: the fewest teeth a gear needs to go on a shaft of the
  /// lathe, and the gears of the list left out as going on none, ascending.
  int fewest_on_shaft = 0;
  std::vector<int> too_small;
  /// On a gearbox lathe: its lever positions, and its standard change gears
  /// as written; 0 and empty without a box.
  std::size_t box_positions = 0;
  std::string standard_gears;
  /// No gear list: the change gears go on only as the plate has them.
  bool standard_only = false;
};

/// Where a gearbox lathe's levers stand and the change gears it takes.
struct box_setting {
  std::string levers;     ///< as the plate names the position: "Q-X A-C"
  std::string train;      ///< the change gears as they go on: "30:127:65", "30:127-120:60"
  bool standard = false;  ///< the train is the standard gears
  int changed = 0;        ///< gears that differ from the standard ones
};

/// How a report tells which way its trains turn the leadscrew.
struct hand_setting {
  bool left = false;     ///< for a left-hand thread (find), or every thread (chart --left)
  bool known = false;    ///< the profile says which meshes cut a right-hand thread
  bool tumbler = false;  ///< its tumbler turns a train round
  /// Trains that turn the wrong way were left out (known, no tumbler).
  bool leaves_out = false;
  /// A banjo places the trains, so one that turns the wrong way may take
  /// an idler more; without one (a gearbox's plate alone) it is left out.
  bool banjo = true;
};

/// One train of `find`, by rank.
struct find_row {
  std::size_t rank = 0;  ///< 1 for the best
  train value;
  /// The pitch the train cuts, in the unit of the thread (thread targets).
  std::optional<double> pitch_cut;
  /// With a profile: the train as it goes on the lathe, placed, when an
  /// arrangement of it fits.
  std::optional<train_layout> layout;
  /// On a gearbox lathe: the lever position and the gears as they go on.
  std::optional<box_setting> box;
  /// A thread target on a lathe with a thread dial: where the half nut may
  /// close for the lead the train cuts.
  std::optional<dial_verdict> dial = std::nullopt;
  /// How it turns the leadscrew, where the profile says which way is right
  /// or the thread is left-hand (turning_on).
  std::optional<turning> turn = std::nullopt;
};

/// The |error|, percent, beyond which `find` without an accuracy says that
/// none was given: no thread is cut with a train 1 % off.
inline constexpr double kFarWithoutAccuracy = 1.0;

/// `find`'s report: the target and the trains shown.
struct find_report {
  report_setting setting;
  std::optional<pitch> thread;     ///< a thread target
  std::string thread_name;         ///< its designation ("M6"), or empty
  int starts = 1;                  ///< its starts: the target is its lead
  std::optional<quantity> ratio;   ///< a ratio target
  target_ratio target;             ///< what the change gears must give
  std::optional<double> accuracy;  ///< the filter, percent
  /// No accuracy was given and the best train is more than
  /// kFarWithoutAccuracy percent off: its |error|, percent; else empty.
  std::optional<double> far_without_accuracy;
  std::vector<find_row> rows;
  bool placed = false;  ///< a profile was given: rows carry their layouts
  /// No train is within the accuracy: `rows` holds the nearest one alone.
  bool none_within = false;
  /// With --fit: the first train without --fit, when it is not the first
  /// shown and misses the fit by less than kNearMissMm, or by any amount
  /// when it is within the accuracy and no train that fits is.
  std::optional<misfit_train> near_miss;
  /// With --fit, when no train fits but some can be made: the first train
  /// without --fit, as near as it comes.
  std::optional<misfit_train> nearest_misfit;
  int studs = 0;  ///< the studs the banjo carries, with a profile
  /// A thread target on a lathe with a thread dial: where the half nut may
  /// close for its lead.
  std::optional<dial_verdict> dial;
  /// Where the rows carry how they turn: how the report tells it.
  std::optional<hand_setting> hand;
  bool box = false;  ///< a gearbox lathe: rows carry their lever positions
};

/// One thread of `chart` and the train picked for it.
struct chart_row {
  std::string series;  ///< the series' name, or "threads" for own pitches
  std::string thread;  ///< the thread's name, or the pitch as given
  pitch value;
  std::optional<train> pick;  ///< empty when no train can be made
  double pitch_cut = 0.0;     ///< what `pick` cuts, in the unit of `value`
  bool within = false;
  /// With a profile: the pick as it goes on the lathe, when it fits.
  std::optional<train_layout> layout;
  /// With a profile, when the pick fits in no arrangement: the pick placed
  /// as written (drivers and driven ascending, a 1-pair train's idler the
  /// smallest spare gear), its faults in its checks, for a picture.
  std::optional<train_layout> misfit;
  /// With --fit: the pick without --fit, when it is a better one (within
  /// where this is not, else fewer pairs or less error) that misses the fit
  /// by less than kNearMissMm.
  std::optional<misfit_train> near_miss;
  /// On a gearbox lathe: the pick's lever position and gears.
  std::optional<box_setting> box;
  /// Where the lathe has a thread dial: where the half nut may close for
  /// the lead `pick` cuts.
  std::optional<dial_verdict> dial;
  bool left = false;  ///< a left-hand thread (--left, or "M8 LH" of --threads)
  /// How `pick` turns the leadscrew (turning_on).
  std::optional<turning> turn;
};

/// `chart`'s report.
struct chart_report {
  report_setting setting;
  double accuracy = 0.0;        ///< percent
  std::vector<chart_row> rows;  ///< one per thread, in the order asked
  /// The rows as a table or a page shows them: each line the indices of
  /// `rows` of one series and one pitch (which share their pick), the lines
  /// in the order of their first row.
  std::vector<std::vector<std::size_t>> lines;
  bool placed = false;                   ///< a profile was given: rows carry their layouts
  bool fit = false;                      ///< --fit: every pick fits on the lathe
  std::optional<lathe_profile> profile;  ///< the lathe, when `placed`
  std::vector<int> teeth;                ///< the gear list, ascending
  /// The series charted when none were asked for (neither series nor
  /// threads): the default ones, in chart order; empty when some were.
  std::vector<std::string> default_series;
  bool wide = false;  ///< the table shows every column, a row per thread
  std::string title;  ///< the page's title: --title, else the gear list's first free text
  std::string date;   ///< the day the page is made, as given; may be empty
  bool box = false;   ///< a gearbox lathe: rows carry their lever positions
  std::optional<thread_dial> dial;  ///< the lathe's thread dial: rows carry their verdicts
  /// Where the rows carry how they turn: how the report tells it.
  std::optional<hand_setting> hand;
};

/// One candidate of `buy`, by rank.
struct buy_row {
  std::size_t rank = 0;    ///< 1 for the best
  std::vector<int> teeth;  ///< the gear(s) to buy, ascending
  /// Per gear of `teeth`: how many of its tooth count the gear list and
  /// the gears before it in `teeth` hold (1: it would be a second one).
  std::vector<std::size_t> held;
  std::size_t within = 0;           ///< threads within the accuracy with them
  int pairs_sum = 0;                ///< pairs summed over the threads within
  double error_sum = 0.0;           ///< |error| percent summed over all threads
  std::vector<std::string> gained;  ///< the threads newly within, in chart order
  std::size_t fewer_pairs = 0;      ///< threads within before, now at fewer pairs
  std::size_t nearer = 0;           ///< threads whose pick is otherwise nearer
};

/// `buy`'s report.
struct buy_report {
  report_setting setting;
  double accuracy = 0.0;          ///< percent
  int from = 0, to = 0;           ///< the candidates' tooth counts
  int count = 1;                  ///< gears bought at once: 1 or 2
  std::size_t threads = 0;        ///< threads charted
  std::size_t within_before = 0;  ///< of them within with the gears at hand
  /// The series charted when none were asked for (neither series nor
  /// threads): the default ones, in chart order; empty when some were.
  std::vector<std::string> default_series;
  std::vector<buy_row> rows;  ///< empty: no candidate helps
  /// Where the profile says which way a train turns or the threads are
  /// left-hand: how the trains counted turn (as find's and chart's).
  std::optional<hand_setting> hand;
  bool mixed_hands = false;  ///< some threads are left-hand and some not
};

/// One shipped lathe profile of `profiles`.
struct profile_row {
  std::string name;    ///< as --profile takes it: "mini-lathe"
  std::string remark;  ///< its first line of free text, trimmed
};

/// `profiles`' report: the shipped profiles, by name.
struct profiles_report {
  std::vector<profile_row> rows;
};

/// `solve`'s report: from one known setting, the leadscrew's pitch or the
/// gearbox's ratio at a lever position.
struct solve_report {
  std::string train;   ///< as given
  quantity ratio;      ///< the change gears' ratio, idlers left out
  pitch cut;           ///< the thread it cut
  quantity fixed;      ///< the fixed gearing
  std::string levers;  ///< the lever position; empty: none
  /// The leadscrew's pitch in mm that makes it so, when that is what was
  /// worked out.
  std::optional<quantity> leadscrew_mm;
  /// The box's ratio at `levers`, when that is what was worked out, on
  /// `leadscrew`.
  std::optional<quantity> box_ratio;
  std::optional<pitch> leadscrew;
  /// The plate's own ratio at `levers`, where the box has that position.
  std::optional<quantity> plate_ratio;
  bool agrees = false;  ///< `box_ratio` agrees with `plate_ratio`
};

/// One thread of `dial` and where the half nut may close for it.
struct dial_row {
  std::string series;  ///< the series' name, "threads" for own pitches, "thread" for --thread
  std::string thread;  ///< the thread's name, or the pitch as given
  pitch value;
  int starts = 1;  ///< its starts: the dial serves its lead
  dial_verdict verdict;
};

/// `dial`'s report: the leadscrew, the dial and a row per thread.
struct dial_report {
  pitch leadscrew;
  thread_dial dial;
  std::vector<dial_row> rows;  ///< in the order asked
  /// The series shown when none were asked for, as chart_report's.
  std::vector<std::string> default_series;
};

/// Any report.
using report = std::variant<find_report, chart_report, fit_report, buy_report, profiles_report,
                            dial_report, solve_report>;

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_REPORT_H_
