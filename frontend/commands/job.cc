#include "frontend/commands/job.h"

#include <algorithm>

#include "frontend/core/lathe/train_fit.h"
#include "util/text.h"

namespace frontend {

namespace {

using util::quoted;

// Where the gear list's own header lines would go, for an error that asks
// for one: nothing with --teeth.
std::string or_in_gear_list(const options& o, const std::string& lines) {
  if (o.teeth) return {};
  return " or " + lines + " before STARTOFDATA in " + quoted(o.gears);
}

// The lathe: the profile file's lines over the gear list's own; none when
// neither has any and none is wanted.
outcome<std::optional<lathe_profile>> profile_of(const options& o, const job_request& request,
                                                 const gear_file& list,
                                                 const std::optional<gear_file>& profile_file) {
  const profile_draft draft =
      profile_file ? merge(profile_file->profile, list.profile) : list.profile;
  const bool wanted = o.fit || request.profile;
  if (!draft.any() && !wanted) return std::optional<lathe_profile>();
  if (!draft.any())
    return status::usage(std::string(o.fit ? "--fit" : request.command) +
                         ": no lathe profile; give --profile FILE" +
                         or_in_gear_list(o, "profile lines such as \"module: 1\""));
  outcome<lathe_profile> settled = settle_profile(draft);
  if (!settled)
    return status::usage("profile of " + quoted(o.profile_file ? *o.profile_file : o.gears) + ": " +
                         settled.error().message);
  return std::optional<lathe_profile>(std::move(*settled));
}

}  // namespace

outcome<job> make_job(const options& o, const job_request& request, const gear_file& list,
                      const std::optional<gear_file>& profile_file, std::string date) {
  job j;
  j.teeth = list.teeth;
  j.gear_list_title = list.title;
  j.date = std::move(date);
  j.leadscrew = o.leadscrew ? o.leadscrew : list.leadscrew;
  if (o.fixed)
    j.fixed = *o.fixed;
  else if (list.fixed)
    j.fixed = *list.fixed;
  outcome<std::optional<lathe_profile>> profile = profile_of(o, request, list, profile_file);
  if (!profile) return profile.error();
  j.profile = std::move(*profile);
  if (j.profile && j.profile->axle_gear) {
    // The axle's own gear is one more gear, which every train drives from.
    const int axle = j.profile->axle_gear;
    j.teeth.insert(std::upper_bound(j.teeth.begin(), j.teeth.end(), axle), axle);
  }
  if ((request.leadscrew || o.thread) && !j.leadscrew)
    return status::usage(
        (request.leadscrew ? std::string(request.command) : "--thread " + quoted(o.thread_text)) +
        ": no leadscrew; give --leadscrew PITCH" + or_in_gear_list(o, "a \"leadscrew:\" line"));
  return j;
}

split_rules search_rules(const options& o, const job& j) {
  split_rules rules;
  rules.equal_pair = true;
  if (!j.profile) return rules;
  if (o.fit) {
    rules.filter = fit_filter(*j.profile, j.teeth);
  } else if (j.profile->axle_gear) {
    rules.filter = axle_gear_filter(*j.profile, j.teeth, o.pairs);
  }
  return rules;
}

std::optional<train_layout> layout_of(const job& j, const train& t) {
  if (!j.profile) return std::nullopt;
  const std::optional<train_arrangement> a =
      fitting_arrangement(*j.profile, j.teeth, t.drivers, t.driven);
  if (!a) return std::nullopt;
  return place_train(*j.profile, *a);
}

}  // namespace frontend
