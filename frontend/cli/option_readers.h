// What each option's value becomes in the options a command runs with:
// one reader per option (see option_reader), the option tables' entries
// pointing at them, and the checks across options once all are read.
#ifndef TOOTHSET_FRONTEND_CLI_OPTION_READERS_H_
#define TOOTHSET_FRONTEND_CLI_OPTION_READERS_H_

#include <string_view>

#include "frontend/cli/option_table.h"
#include "frontend/commands/options.h"
#include "frontend/core/status.h"

namespace frontend {

/// --gears FILE: the gear list's file name, not empty.
status read_gears(const option_spec& spec, std::string_view value, options& o);
/// --teeth LIST: the gears themselves (read_teeth_list).
status read_teeth(const option_spec& spec, std::string_view value, options& o);
/// --lenient.
status read_lenient(const option_spec& spec, std::string_view value, options& o);
/// --leadscrew PITCH: a length (mm or tpi).
status read_leadscrew(const option_spec& spec, std::string_view value, options& o);
/// --fixed RATIO: a positive ratio.
status read_fixed(const option_spec& spec, std::string_view value, options& o);
/// --ratio R: a positive ratio, a decimal comma allowed; given once.
status read_ratio(const option_spec& spec, std::string_view value, options& o);
/// --thread PITCH: a pitch or a thread's designation, a decimal comma
/// allowed; given once.
status read_thread_option(const option_spec& spec, std::string_view value, options& o);
/// --starts N: a whole number within the entry's limits.
status read_starts(const option_spec& spec, std::string_view value, options& o);
/// --pairs K: a whole number within the entry's limits.
status read_pairs(const option_spec& spec, std::string_view value, options& o);
/// --best N: a whole number within the entry's limits.
status read_best(const option_spec& spec, std::string_view value, options& o);
/// --accuracy PERCENT: a number of at least 0, a '%' after it allowed.
status read_accuracy(const option_spec& spec, std::string_view value, options& o);
/// --csv: not with --html.
status read_csv(const option_spec& spec, std::string_view value, options& o);
/// --html: not with --csv.
status read_html(const option_spec& spec, std::string_view value, options& o);
/// --series LIST: thread series by name, added to those before, each once.
status read_series(const option_spec& spec, std::string_view value, options& o);
/// --threads LIST: threads, added to those before.
status read_threads(const option_spec& spec, std::string_view value, options& o);
/// --profile FILE: the profile's file name, not empty.
status read_profile(const option_spec& spec, std::string_view value, options& o);
/// --left: the thread is left-hand.
status read_left(const option_spec& spec, std::string_view value, options& o);
/// --fit.
status read_fit(const option_spec& spec, std::string_view value, options& o);
/// --wide.
status read_wide(const option_spec& spec, std::string_view value, options& o);
/// --title TEXT.
status read_title(const option_spec& spec, std::string_view value, options& o);
/// --candidates FROM-TO: tooth counts within the entry's limits, FROM at
/// most TO.
status read_candidates(const option_spec& spec, std::string_view value, options& o);
/// --count N: a whole number within the entry's limits.
status read_count(const option_spec& spec, std::string_view value, options& o);
/// The name that --output gives for standard output.
inline constexpr std::string_view kStandardOutputName = "-";

/// --output FILE: the output's file name, not empty; kStandardOutputName
/// leaves the output on standard output.
status read_output(const option_spec& spec, std::string_view value, options& o);

/// --levers: a gearbox's lever position, words as the plate prints them.
status read_levers(const option_spec& spec, std::string_view value, options& o);

/// --cut: the thread a known setting cut, as --thread takes it.
status read_cut(const option_spec& spec, std::string_view value, options& o);

/// solve's own: a train and the thread it cut (after check_common).
status check_solve(const options& o);

/// The checks across options that every command makes once its options
/// are read: starts only with a thread, --teeth or --gears (`gears_given`:
/// whether --gears was given), not both.
status check_common(const options& o, bool gears_given);

/// chart's own: a --title only with --html (after check_common).
status check_title(const options& o);
/// find's own: a thread or a ratio, not both (before check_common).
status check_find_target(const options& o);
/// fit's and draw's own: a train (after check_common); `command` names the
/// command in the error.
status check_train(const options& o, std::string_view command);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CLI_OPTION_READERS_H_
