// What a command of the front end works on: the gears, the leadscrew, the
// fixed gearing and the lathe, settled from the options and the gear list,
// and the searches it calls (the real ones, or fakes in tests).
#ifndef TOOTHSET_FRONTEND_COMMANDS_JOB_H_
#define TOOTHSET_FRONTEND_COMMANDS_JOB_H_

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/commands/list_file.h"
#include "frontend/commands/options.h"
#include "frontend/commands/report.h"
#include "frontend/core/dial/dial_rule.h"
#include "frontend/core/dial/thread_dial.h"
#include "frontend/core/gearbox/gearbox.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"
#include "frontend/core/lathe/turning.h"
#include "frontend/core/quantity.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/status.h"
#include "frontend/core/stock/compound.h"
#include "frontend/core/stock/gear_buy.h"
#include "frontend/core/stock/gear_file.h"
#include "frontend/core/threads/pitch.h"
#include "frontend/core/threads/target.h"

namespace frontend {

/// The searches a command calls: find_trains, pick_for_chart_prepared on a
/// list prepared once (in the program), and the search for a gear to buy.
struct search_functions {
  std::function<split_result(const std::vector<int>&, const target_ratio&, const split_query&,
                             const progress_fn&, const split_rules&)>
      find;
  std::function<chart_pick(const std::vector<int>&, const target_ratio&, int, double,
                           const progress_fn&, const split_rules&)>
      pick;
  /// find_gears_to_buy on the program's threads; empty: on the calling
  /// thread alone.
  std::function<buy_result(const buy_query&, const rules_for_list&, const progress_fn&)> buy;
};

/// The settled inputs of a command.
struct job {
  std::vector<int> teeth;          ///< ascending tooth counts, one per gear
  std::optional<pitch> leadscrew;  ///< from the options, else the gear list
  quantity fixed;                  ///< 1 unless the options or the gear list say
  /// The lathe, when a profile was given.
  std::optional<lathe_profile> profile;
  /// The teeth of the gear fixed on the driving axle, from the profile's
  /// lines, whole or not; 0: none. It is among `teeth`.
  int axle_gear = 0;
  /// The gears of the list that do not go under the profile's gear cover
  /// (more teeth than its largest gear), ascending: left out of `teeth`.
  std::vector<int> too_large;
  /// No gear list on a gearbox lathe: the change gears go on only as the
  /// plate has them (its standard gears, or an entry's own), and the answer
  /// is the plate's entry: the lever position and those gears.
  bool standard_only = false;
  /// The profile keys the gear list gave otherwise than a --profile, or
  /// that it does not give, in the table's order: set aside, since the
  /// profile is the whole lathe.
  std::vector<std::string_view> set_aside;
  /// With --fit: the fewest teeth a gear needs to go on some shaft of the
  /// lathe (0 without --fit), and the gears of the list with fewer, which
  /// go on none, ascending: left out of `teeth` (but the axle gear and
  /// the gears of compound parts).
  int fewest_on_shaft = 0;
  std::vector<int> too_small;
  /// The quick-change gearbox, when the profile describes one; its
  /// standard gears are among `teeth`.
  std::optional<gearbox> box;
  /// The gear list's compound parts; their gears are among `teeth`.
  std::vector<compound_part> compounds;
  /// The lathe's thread dial, from the profile's lines, whole or not.
  std::optional<thread_dial> dial;
  /// Which way a train must turn (right-hand:, tumbler:), from the
  /// profile's lines, whole or not: a gearbox's plate gives them alone.
  hand_keys hand;
  /// The first line of the gear list's free text, for a page's title.
  std::string gear_list_title;
  /// Today's date as the page shows it ("2026-12-25"); empty when unknown.
  std::string date;
};

/// The job's gears with those left out as going on no shaft put back, in
/// order: what a search without the fit works on, to say what the fit cost.
std::vector<int> unfitted_teeth(const job& j);

/// What a command asks of its job beyond the gears.
struct job_request {
  std::string_view command;  ///< the command's name, as its errors name it
  /// It places trains on the lathe (fit, draw): the job must have a profile.
  bool profile = false;
  /// Every target is a thread (chart, buy): the job must have a leadscrew.
  bool leadscrew = false;
  /// It works on gears: the gear list (or --teeth) and any --profile file
  /// are read; without, the job is empty (profiles).
  bool gears = true;
  /// It reads the thread dial (dial): the job must have one.
  bool dial = false;
  /// It works on no gears (dial): the gear list is read for its header
  /// lines where it is there, and where the default one is not, none is.
  bool list_optional = false;
  /// It tells what a train cuts (fit): a gearbox's plate with no banjo
  /// keys will do for `profile`, the job then without one.
  bool box_alone = false;
};

/// The job for the options `o` of the command `request` from the gear list
/// `list` (for --teeth, a list of those gears alone) and the lines of the
/// --profile file, if any: the gears; the leadscrew and the fixed gearing
/// of the options over those of the file over those of the list; the
/// profile of the file's lines (the whole lathe), else the list's, with its
/// axle gear among
/// the gears and the gears too large for its cover left out (in
/// `too_large`), and with --fit those no shaft carries (in `too_small`);
/// `date` for a page. Lines that make no whole profile are
/// passed over, but for the axle gear, where none is wanted. Fails with a
/// usage error when a profile is wanted (for `request.profile` or --fit) and
/// its lines do not make one, or when a leadscrew (for `request.leadscrew`
/// or a --thread) is wanted and there is none.
outcome<job> make_job(const options& o, const job_request& request, const list_file& list,
                      const std::optional<list_file>& profile_file, std::string date);

/// A gearbox lathe with no gear list: the gears that the plate's entries
/// name put among `j`'s, and only the plate's own trains taken
/// (`standard_only`). Nothing without a box.
void stand_plate_gears(job& j);

/// What a command came to: its report and how it ended. Not an outcome<T>,
/// since some failures carry their report: a train that does not fit is
/// shown with the checks it fails. Otherwise `result` is a usage error found
/// on the way (a target beyond what a double holds), a stop, and the report
/// is not shown.
template <class Report>
struct command_outcome {
  status result;
  Report value;
};

/// What the search counts as a train for `o` on `j`: 1-pair trains d:d
/// too; with `o.fit`, only trains that fit on `j.profile` (widened where
/// they must be), ranked on equal error and pairs by fewer idlers, then more
/// room unless `by_room` is false; with a profile's axle gear, only trains
/// driven from it.
split_rules search_rules(const options& o, const job& j, bool by_room = true);

/// The train of `drivers` over `driven` as a row of `j.box` writes it
/// without a banjo to place it on: the standard gears as the plate has
/// them, a 1-pair train with the standard idler where it is free to idle,
/// a compound part in its one order.
train_arrangement written_on_box(const job& j, std::vector<int> drivers, std::vector<int> driven);

/// search_rules for a thread of the hand `left`: on a lathe that leaves
/// out the trains that turn the wrong way (leaves_out_wrong_way), those too:
/// a train is kept where handed_arrangement places it, or where no
/// arrangement of it fits and it turns the right way without its idlers
/// (meshes_without_idlers); ranked by room unless `by_room` is false, as
/// search_rules. The rules refer to `j`, which must outlive them.
split_rules handed_rules(const options& o, const job& j, bool left, bool by_room = true);

/// With a profile, the arrangement of a train that fits (fitting_arrangement)
/// and, on a lathe that leaves out the trains that turn the wrong way, turns
/// the leadscrew the right way for the hand `left`: where the one that fits
/// best turns it the wrong way, that one with an idler more (the most room
/// of those that fit). Nothing when none does, or without a profile.
std::optional<train_arrangement> handed_arrangement(const job& j, std::span<const int> drivers,
                                                    std::span<const int> driven, bool left);

/// layout_of for a thread of the hand `left`: `t` placed as
/// handed_arrangement has it.
std::optional<train_layout> layout_of(const job& j, const train& t, bool left);

/// With a profile that says which way a train turns (right-hand:,
/// tumbler:) or a left-hand thread: how `t` turns the leadscrew, placed as
/// `layout` where it is; nothing otherwise.
std::optional<turning> turning_on(const job& j, const train& t,
                                  const std::optional<train_layout>& layout, bool left);

/// How a report of `j` tells which way its trains turn, for threads of the
/// hand `left` (or some of them left-hand, `any_left`): where the profile
/// says which way is right, has a tumbler, or a thread is left-hand;
/// nothing otherwise.
std::optional<hand_setting> hand_setting_of(const job& j, bool left, bool any_left);

/// With a profile, `t` as it goes on the lathe where an arrangement of it
/// fits (see fitting_arrangement); nothing otherwise.
std::optional<train_layout> layout_of(const job& j, const train& t);

/// The setting a report of `j` shows, for trains of 1 to `max_pairs` pairs,
/// limited to those that fit where `fit`.
report_setting setting_of(const job& j, int max_pairs, bool fit);

/// Where `j` has a thread dial and a leadscrew: where the half nut may
/// close for the lead `t` cuts, for a thread given in `unit`; nothing
/// otherwise.
std::optional<dial_verdict> dial_of_train(const job& j, const train& t, pitch_unit unit);

/// Whether `t` is a ratio the search can work with: finite and above 0.
inline bool usable(const target_ratio& t) { return t.value > 0 && t.value < HUGE_VAL; }

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_COMMANDS_JOB_H_
