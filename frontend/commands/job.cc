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

// The profile's lines: a profile file's stand for the whole lathe, none of
// the gear list's beside them, which are another lathe's where they differ.
profile_draft draft_of(const list_file& list, const std::optional<list_file>& profile_file) {
  return profile_file ? profile_file->profile : list.profile;
}

// The lathe, from `draft`; none when it is not wanted and its lines do not
// make one (a list that notes its module alone), or there are none.
outcome<std::optional<lathe_profile>> profile_of(const options& o, const job_request& request,
                                                 const profile_draft& draft) {
  const bool wanted = o.fit || request.profile;
  if (!wanted) {
    outcome<lathe_profile> settled = settle_profile(draft);
    if (!settled) return std::optional<lathe_profile>();
    return std::optional<lathe_profile>(std::move(*settled));
  }
  if (!draft.any())
    return status::usage(std::string(o.fit ? "--fit" : request.command) +
                         ": no lathe profile; give --profile FILE" +
                         or_in_gear_list(o, "profile lines such as \"module: 1\""));
  outcome<lathe_profile> settled = settle_profile(draft);
  if (!settled)
    return status{settled.error().kind, "profile of " +
                                            quoted(o.profile_file ? *o.profile_file : o.gears) +
                                            ": " + settled.error().message};
  return std::optional<lathe_profile>(std::move(*settled));
}

}  // namespace

outcome<job> make_job(const options& o, const job_request& request, const list_file& list_lines,
                      const std::optional<list_file>& profile_file, std::string date) {
  const gear_file& list = list_lines.list;
  job j;
  j.teeth = list.teeth;
  j.gear_list_title = list.title;
  j.date = std::move(date);
  // The command line over the profile file over the gear list.
  const gear_file* const profile_lines = profile_file ? &profile_file->list : nullptr;
  j.leadscrew = o.leadscrew                                 ? o.leadscrew
                : profile_lines && profile_lines->leadscrew ? profile_lines->leadscrew
                                                            : list.leadscrew;
  if (o.fixed)
    j.fixed = *o.fixed;
  else if (profile_lines && profile_lines->fixed)
    j.fixed = *profile_lines->fixed;
  else if (list.fixed)
    j.fixed = *list.fixed;
  const profile_draft draft = draft_of(list_lines, profile_file);
  if (profile_file) {
    // The list's keys that say otherwise than the profile, or more.
    for (std::string_view key : list_lines.profile.keys()) {
      const profile_value* own = profile_file->profile.find(key);
      if (!own || !(*own == *list_lines.profile.find(key))) j.set_aside.push_back(key);
    }
  }
  outcome<std::optional<lathe_profile>> profile = profile_of(o, request, draft);
  if (!profile) return profile.error();
  j.profile = std::move(*profile);
  // The axle gear counts with a profile or without the rest of one.
  j.axle_gear =
      j.profile ? j.profile->axle_gear : static_cast<int>(draft.number("axle-gear").value_or(0));
  if (j.axle_gear) {
    // The axle's own gear is one more gear, which every train drives from.
    j.teeth.insert(std::upper_bound(j.teeth.begin(), j.teeth.end(), j.axle_gear), j.axle_gear);
  }
  if (j.profile && j.profile->largest_gear) {
    // What does not go under the cover is no gear of this lathe's trains.
    const auto over = std::upper_bound(j.teeth.begin(), j.teeth.end(), j.profile->largest_gear);
    j.too_large.assign(over, j.teeth.end());
    j.teeth.erase(over, j.teeth.end());
  }
  if ((request.leadscrew || o.thread) && !j.leadscrew)
    return status::usage(
        (request.leadscrew ? std::string(request.command) : "--thread " + quoted(o.thread_text)) +
        ": no leadscrew; give --leadscrew PITCH" + or_in_gear_list(o, "a \"leadscrew:\" line"));
  return j;
}

report_setting setting_of(const job& j, int max_pairs, bool fit) {
  report_setting s;
  s.gears = j.teeth.size();
  s.max_pairs = max_pairs;
  s.fit = fit;
  s.leadscrew = j.leadscrew;
  s.fixed = j.fixed;
  if (j.profile) s.largest_gear = j.profile->largest_gear;
  s.too_large = j.too_large;
  s.set_aside = j.set_aside;
  return s;
}

split_rules search_rules(const options& o, const job& j) {
  split_rules rules;
  rules.equal_pair = true;
  if (o.fit && j.profile) {
    rules.filter = fit_filter(*j.profile, j.teeth);
  } else if (j.axle_gear) {
    rules.filter = axle_gear_filter(j.axle_gear, j.teeth, o.pairs);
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
