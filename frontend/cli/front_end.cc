#include "frontend/cli/front_end.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "frontend/cli/command_line.h"
#include "frontend/commands/buy_command.h"
#include "frontend/commands/chart_command.h"
#include "frontend/commands/find_command.h"
#include "frontend/commands/fit_command.h"
#include "frontend/core/stock/gear_file.h"
#include "frontend/render/render.h"
#include "platform/clock.h"
#include "platform/cpus.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "platform/progress_line.h"
#include "platform/std_streams.h"
#include "util/text.h"
#include "util/worker_pool.h"

namespace frontend {
namespace {

using util::quoted;

std::string command_name(command c) {
  switch (c) {
    case command::chart:
      return "chart";
    case command::fit:
      return "fit";
    case command::draw:
      return "draw";
    case command::buy:
      return "buy";
    default:
      return "find";
  }
}

int usage_error(front_end_env& env, const std::string& message, const std::string& hint) {
  env.write_err(message + "\n" + hint + "\n");
  return kStatusUsage;
}

int write_result(front_end_env& env, const std::string& text) {
  std::string reason;
  if (env.write_out(text, reason)) return kStatusOk;
  env.write_err("toothset: cannot write the output: " + reason + "\n");
  return kStatusFailed;
}

class progress_line_display : public progress_display {
 public:
  void show(double share_done) override { line_.show(share_done); }
  // The work is over: nothing more may come between the output's lines.
  void erase() override { line_.finish(); }
  // For a message: the line comes back while the work goes on.
  void clear() { line_.erase(); }

 private:
  platform::progress_line line_;
};

// The split search of the program, on `threads` threads. The rows of a
// chart all search the same gears for the same sizes, so the list is
// prepared once, at the first row, and kept for the others.
search_functions program_search(unsigned threads) {
  auto prepared = std::make_shared<std::optional<split_tables>>();
  search_functions s;
  // Its workers, started at the first search that wants them and kept for
  // the run, so that the rows of a chart do not start threads each.
  auto pool = std::make_shared<util::worker_pool>(threads > 1 ? threads - 1 : 0);
  s.find = [threads, pool](const std::vector<int>& teeth, const target_ratio& target,
                           const split_query& query, const progress_fn& progress,
                           const split_rules& rules) {
    split_query on_all = query;
    on_all.threads = threads;
    on_all.pool = pool.get();
    return find_trains(teeth, target, on_all, progress, rules);
  };
  s.pick = [prepared, threads, pool](const std::vector<int>& teeth, const target_ratio& target,
                                     int max_pairs, double accuracy, const progress_fn& progress,
                                     const split_rules& rules) {
    if (!*prepared) {
      // The preparation counts as the start of the first row.
      *prepared = prepare_split(teeth, max_pairs,
                                [&progress](double) { return progress && progress(0.0); });
      if (!*prepared) {
        chart_pick stopped;
        stopped.stopped = true;
        return stopped;
      }
    }
    return pick_for_chart_prepared(**prepared, target, max_pairs, accuracy, progress, rules,
                                   threads, pool.get());
  };
  s.buy = [threads](const buy_query& query, const rules_for_list& rules,
                    const progress_fn& progress) {
    buy_query on_all = query;
    on_all.threads = threads;
    return find_gears_to_buy(on_all, rules, progress);
  };
  return s;
}

}  // namespace

int run_front_end(std::span<const std::string> args, front_end_env& env) {
  const parse_outcome parsed = parse_command_line(args);
  if (!parsed.error.empty()) return usage_error(env, parsed.error, parsed.hint);
  const options& o = parsed.value;
  if (o.what == command::help) return write_result(env, help_text(o.help_for));
  if (o.what == command::version) return write_result(env, kVersionText);

  gear_file file;
  if (o.teeth) {
    file.teeth = *o.teeth;
  } else {
    const std::optional<std::string> bytes = platform::read_whole_file(env.disk, o.gears);
    if (!bytes) {
      env.write_err("toothset: cannot read the gear list " + quoted(o.gears) + "\n");
      return kStatusFailed;
    }
    gear_file_rules rules;
    rules.lenient = o.lenient;
    gear_file_reading read = parse_gear_file(*bytes, o.gears, rules);
    for (const std::string& w : read.warnings) env.write_err("toothset: " + w + "\n");
    if (!read.file) {
      env.write_err("toothset: " + read.file.error().message + "\n");
      return kStatusFailed;
    }
    file = std::move(*read.file);
  }

  job j;
  j.teeth = file.teeth;
  j.gear_list_title = file.title;
  if (o.format == output_format::html && env.today) j.date = env.today();
  j.leadscrew = o.leadscrew ? o.leadscrew : file.leadscrew;
  if (o.fixed)
    j.fixed = *o.fixed;
  else if (file.fixed)
    j.fixed = *file.fixed;

  const std::string hint = "Try 'toothset " + command_name(o.what) + " --help'.";
  // The lathe's profile: a --profile file's lines over the gear list's own.
  profile_draft draft = file.profile;
  if (o.profile_file) {
    const std::optional<std::string> lines = platform::read_whole_file(env.disk, *o.profile_file);
    if (!lines) {
      env.write_err("toothset: cannot read the profile " + quoted(*o.profile_file) + "\n");
      return kStatusFailed;
    }
    // A profile file is a gear list's header lines, with or without the rest.
    gear_file_rules headers;
    headers.headers_only = true;
    const gear_file_reading read = parse_gear_file(*lines, *o.profile_file, headers);
    for (const std::string& w : read.warnings) env.write_err("toothset: " + w + "\n");
    if (!read.file) {
      env.write_err("toothset: " + read.file.error().message + "\n");
      return kStatusFailed;
    }
    draft = merge(read.file->profile, draft);
  }
  std::optional<lathe_profile> profile;
  const bool needs_profile = o.fit || o.what == command::fit || o.what == command::draw;
  if (draft.any() || needs_profile) {
    const outcome<lathe_profile> settled = settle_profile(draft);
    if (!settled) {
      const std::string where = o.profile_file ? quoted(*o.profile_file) : quoted(o.gears);
      if (!draft.any())
        return usage_error(env,
                           "toothset: " + std::string(o.fit ? "--fit" : command_name(o.what)) +
                               ": no lathe profile; give --profile FILE" +
                               (o.teeth ? std::string()
                                        : " or profile lines such as \"module: 1\" before "
                                          "STARTOFDATA in " +
                                              quoted(o.gears)),
                           hint);
      return usage_error(env, "toothset: profile of " + where + ": " + settled.error().message,
                         hint);
    }
    profile = *settled;
  }
  j.profile = profile;
  if (profile && profile->axle_gear) {
    // The axle's own gear is one more gear, which every train drives from.
    j.teeth.insert(std::upper_bound(j.teeth.begin(), j.teeth.end(), profile->axle_gear),
                   profile->axle_gear);
  }

  const bool charts = o.what == command::chart || o.what == command::buy;
  const bool needs_leadscrew = charts || o.thread.has_value();
  if (needs_leadscrew && !j.leadscrew) {
    const std::string what = charts ? command_name(o.what) : "--thread " + quoted(o.thread_text);
    return usage_error(
        env,
        "toothset: " + what + ": no leadscrew; give --leadscrew PITCH" +
            (o.teeth ? std::string()
                     : " or a \"leadscrew:\" line before STARTOFDATA in " + quoted(o.gears)),
        hint);
  }

  progress_fn progress = [&env](double share) {
    if (env.progress) env.progress->show(share);
    return false;
  };
  status result;
  report value;
  output_format format = o.format;
  bool fits = true;
  if (o.what == command::find) {
    auto r = run_find(o, j, env.search, progress);
    result = std::move(r.result);
    value = std::move(r.value);
  } else if (o.what == command::fit || o.what == command::draw) {
    auto r = run_fit(o, j, *profile);
    result = std::move(r.result);
    fits = r.value.layout.fits;
    value = std::move(r.value);
    if (o.what == command::draw) format = output_format::svg;
  } else if (o.what == command::buy) {
    auto r = run_buy(o, j, env.search, progress);
    result = std::move(r.result);
    value = std::move(r.value);
  } else {
    auto r = run_chart(o, j, env.search, progress);
    result = std::move(r.result);
    value = std::move(r.value);
  }
  if (env.progress) env.progress->erase();
  if (result.kind == failure::stopped) return kStatusStopped;
  if (result.kind == failure::input) {
    env.write_err("toothset: " + result.message + "\n");
    return kStatusFailed;
  }
  if (!result.ok()) return usage_error(env, "toothset: " + result.message, hint);
  const rendered text = render(value, format);
  if (!text.notes.empty()) env.write_err(text.notes);
  if (o.output_file) {
    if (!platform::write_whole_file(env.disk, *o.output_file, text.out)) {
      env.write_err("toothset: cannot write " + quoted(*o.output_file) + "\n");
      return kStatusFailed;
    }
  } else if (const int written = write_result(env, text.out); written != kStatusOk) {
    return written;
  }
  return o.what == command::fit && !fits ? kStatusDoesNotFit : kStatusOk;
}

int main_with_arguments(int argc, char** argv, bool output_closed, unsigned threads) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::real_disk_interface disk;
  // A reader of the output that goes away (| head) ends the run quietly.
  platform::end_quietly_on_closed_pipe();
  platform::exit_on_interrupt interrupt;
  progress_line_display progress;
  front_end_env env{
      disk,
      [output_closed](std::string_view text, std::string& reason) {
        // Standard output is /dev/null in place of the closed descriptor.
        if (output_closed) {
          reason = std::strerror(EBADF);
          return false;
        }
        return platform::write_standard_output(text, &reason);
      },
      // A message goes on a line of its own, the progress line (shown
      // while a long gear list is read, say) taken away first.
      [&progress](std::string_view text) {
        progress.clear();
        platform::write_standard_error(text);
      },
      program_search(threads > 0 ? threads : platform::usable_cpu_count()),
      &progress,
      [] { return platform::today(); },
  };
  // A gear list too large for memory (/dev/zero is one endless line) or a
  // search that cannot get its tables ends as a failure, not an abort.
  try {
    return run_front_end(args, env);
  } catch (const std::bad_alloc&) {
    progress.erase();
    platform::write_standard_error("toothset: out of memory\n");
  } catch (const std::exception& e) {
    progress.erase();
    platform::write_standard_error(std::string("toothset: ") + e.what() + "\n");
  }
  return kStatusFailed;
}

}  // namespace frontend
