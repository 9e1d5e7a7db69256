#include "frontend/cli/front_end.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "frontend/cli/chart_pick.h"
#include "frontend/cli/command_line.h"
#include "frontend/cli/command_table.h"
#include "frontend/cli/exit_status.h"
#include "frontend/cli/help.h"
#include "frontend/cli/profile_lookup.h"
#include "frontend/commands/list_file.h"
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

// Ends the run on `failed`: a usage error's line and the hint `hint`, an
// input failure's line, or nothing for a stop; returns its exit status.
int report_failure(front_end_env& env, const status& failed, const std::string& hint) {
  if (failed.kind == failure::usage)
    env.write_err(util::message_line(failed.message) + hint + "\n");
  else if (!failed.message.empty())
    env.write_err(util::message_line(failed.message));
  return exit_status(failed.kind);
}

status write_result(front_end_env& env, const std::string& text) {
  std::string reason;
  if (env.write_out(text, reason)) return status::done();
  return status::input("cannot write the output: " + reason);
}

// Reads the list file `name` (`what`: "gear list" or "profile") by `rules`,
// its warnings to standard error.
outcome<list_file> read_list_file(front_end_env& env, const std::string& name,
                                  const std::string& what, const gear_file_rules& rules) {
  const platform::capped_reading bytes =
      platform::read_file_up_to(env.disk, name, kMaxListFileBytes);
  if (bytes.too_large)
    return status::input("the " + what + " " + util::quoted_name(name) + " holds more than " +
                         std::to_string(kMaxListFileBytes >> 20) + " MiB");
  if (!bytes.bytes) {
    const std::optional<std::string_view> meant =
        what == "gear list" ? std::nullopt : shipped_profile_meant(name);
    return status::input(
        "cannot read the " + what + " " + util::quoted_name(name) + ": " + bytes.reason +
        (what == "gear list" ? "; -g FILE names another"
         : meant ? "; did you mean " + std::string(*meant) + "? 'toothset profiles' lists them"
                 : "; 'toothset profiles' lists the lathes known by name"));
  }
  list_file_reading read = parse_list_file(*bytes.bytes, name, rules);
  for (const std::string& w : read.warnings) env.write_err(util::message_line(w));
  return std::move(read.file);
}

// The --profile `name`: the file of that name, or where none opens, the
// shipped profile of that name; a file that opens is read even when it
// cannot be read whole.
outcome<list_file> read_profile_file(front_end_env& env, const std::string& name) {
  // A profile file is a gear list's header lines, with or without the rest.
  gear_file_rules headers;
  headers.headers_only = true;
  const shipped_profile* shipped =
      env.disk.open_for_reading(name.c_str()) ? nullptr : shipped_profile_named(name);
  if (!shipped) return read_list_file(env, name, "profile", headers);
  list_file_reading read = parse_list_file(shipped->text, name, headers);
  for (const std::string& w : read.warnings) env.write_err(util::message_line(w));
  return std::move(read.file);
}

// Whether `name` is the gear list `spec` reads when none is named.
bool is_default_gear_list(const command_spec& spec, const std::string& name) {
  for (const option_spec& e : spec.option_specs)
    if (e.id == option_id::gears) return e.default_value == name;
  return false;
}

// The job of the command `spec`: the gear list (or the gears of --teeth)
// and the --profile file read, and settled with the options.
outcome<job> job_for(const options& o, const command_spec& spec, front_end_env& env) {
  if (!spec.needs.gears) return job{};
  // No gear list named, none by the default name, and a gearbox profile:
  // the change gears go on as the lathe's plate has them.
  const bool no_list =
      !o.teeth && !o.gears_given && o.profile_file && !env.disk.open_for_reading(o.gears.c_str());
  std::optional<list_file> profile_file;
  const auto read_profile = [&]() -> status {
    if (!o.profile_file || profile_file) return status::done();
    outcome<list_file> read = read_profile_file(env, *o.profile_file);
    if (!read) return read.error();
    profile_file = std::move(*read);
    return status::done();
  };
  // The profile first only where it decides whether a gear list is wanted.
  if (no_list)
    if (status s = read_profile(); !s.ok()) return s;
  const bool standard_only = no_list && box_lines_of(profile_file->profile).any();
  list_file list;
  if (o.teeth) {
    list.list.teeth = *o.teeth;
    list.list.compounds = o.teeth_compounds;
  } else if (!standard_only) {
    gear_file_rules rules;
    rules.lenient = o.lenient;
    // A command of no gears asks no gear list of a lathe that has none,
    // where none was named.
    const bool absent = spec.needs.list_optional && is_default_gear_list(spec, o.gears) &&
                        !env.disk.open_for_reading(o.gears.c_str());
    if (!absent) {
      outcome<list_file> read = read_list_file(env, o.gears, "gear list", rules);
      if (!read) return read.error();
      list = std::move(*read);
    }
  }
  if (status s = read_profile(); !s.ok()) return s;
  const std::string date = o.format == output_format::html && env.today ? env.today() : "";
  outcome<job> j = make_job(o, spec.needs, list, profile_file, date);
  // buy asks which gear to add: the gears at hand are free to be changed.
  if (j && standard_only && spec.id != command::buy) stand_plate_gears(*j);
  return j;
}

using output_file = std::unique_ptr<platform::file_replacement>;

// The --output file made ready before the work, so that one that cannot be
// written, or that is a file the run reads, is refused before a search of
// minutes; null without --output.
outcome<output_file> open_output(front_end_env& env, const options& o, const command_spec& spec) {
  if (!o.output_file) return output_file();
  const char* name = o.output_file->c_str();
  const auto is_read = [&](const std::string& input, const char* what) {
    return env.disk.same_file(name, input.c_str())
               ? status::usage("--output " + util::quoted_name(*o.output_file) + " is the " + what +
                               " being read: writing it would lose it")
               : status::done();
  };
  if (spec.needs.gears && !o.teeth)
    if (status s = is_read(o.gears, "gear list"); !s.ok()) return s;
  // A shipped profile, read where no file of its name opens, is no file.
  if (o.profile_file && env.disk.open_for_reading(o.profile_file->c_str()))
    if (status s = is_read(*o.profile_file, "profile"); !s.ok()) return s;
  platform::replacement_start start = env.disk.begin_replacing(name);
  if (!start.file)
    return status::input("cannot write " + util::quoted_name(*o.output_file) + ": " + start.reason);
  return std::move(start.file);
}

// Writes what the command came to: its notes, and its report to `file`
// (the --output file) or standard output.
status deliver(front_end_env& env, const options& o, const command_output& output,
               platform::file_replacement* file) {
  const bool table = output.format == output_format::text;
  const rendered text =
      render(output.value, table && env.tables_as ? *env.tables_as : output.format);
  if (!text.notes.empty()) env.write_err(text.notes);
  if (!file) return write_result(env, text.out);
  const std::string failed = file->commit(text.out);
  if (failed.empty()) return status::done();
  return status::input("cannot write " + util::quoted_name(*o.output_file) + ": " + failed);
}

class progress_line_display : public progress_display {
 public:
  void show(double share_done) override { line_.show(share_done); }
  void advise_on_long_work(const std::string& advice) override {
    line_.note_when_longer_than_a_day(
        util::message_line("at this rate the work takes more than a day; " + advice));
  }
  // The work is over: nothing more may come between the output's lines.
  void erase() override { line_.finish(); }
  // For a message: the line comes back while the work goes on.
  void clear() { line_.erase(); }

 private:
  platform::progress_line line_;
};

// The split search of the program, on `threads` threads; a chart's rows
// on gears prepared once.
search_functions program_search(unsigned threads) {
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
  s.pick = chart_pick_prepared_once(threads, pool);
  s.buy = [threads, pool](const buy_query& query, const rules_for_list& rules,
                          const progress_fn& progress) {
    buy_query on_all = query;
    on_all.threads = threads;
    on_all.pool = pool.get();
    return find_gears_to_buy(on_all, rules, progress);
  };
  return s;
}

// What would shorten the search of command `c`: a chart's row and buy's
// stop at the fewest pairs within the accuracy, find looks at every train.
std::string long_work_advice(command c) {
  if (c == command::find) return "fewer pairs (-p) or fewer gears would shorten it";
  return "fewer pairs (-p), fewer gears or a wider accuracy (-a) would shorten it";
}

}  // namespace

int run_front_end(std::span<const std::string> args, front_end_env& env) {
  const outcome<options> parsed = parse_command_line(args);
  if (!parsed) return report_failure(env, parsed.error(), usage_hint(args));
  const options& o = *parsed;
  if (o.what == command::help || o.what == command::version) {
    const std::string text = o.what == command::help ? help_text(o.help_for) : kVersionText;
    return report_failure(env, write_result(env, text), "");
  }
  const command_spec& spec = command_of(o.what);
  const std::string hint = usage_hint(args);
  if (env.progress && spec.needs.gears) env.progress->advise_on_long_work(long_work_advice(o.what));
  const outcome<job> j = job_for(o, spec, env);
  if (!j) return report_failure(env, j.error(), hint);
  outcome<output_file> file = open_output(env, o, spec);
  if (!file) return report_failure(env, file.error(), hint);
  const command_context context{env.search, [&env](double share) {
                                  if (env.progress) env.progress->show(share);
                                  return false;
                                }};
  const outcome<command_output> output = spec.run(o, *j, context);
  if (env.progress) env.progress->erase();
  if (!output) return report_failure(env, output.error(), hint);
  if (status written = deliver(env, o, *output, file->get()); !written.ok())
    return report_failure(env, written, hint);
  return exit_status(output->ends_as);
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
    platform::write_standard_error(util::message_line("out of memory"));
  } catch (const std::exception& e) {
    progress.erase();
    platform::write_standard_error(util::message_line(e.what()));
  }
  return exit_status(failure::input);
}

}  // namespace frontend
