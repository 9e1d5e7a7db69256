#include "classic/driver.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "classic/gears.h"
#include "classic/running_count.h"
#include "platform/text_file.h"
#include "util/format.h"

namespace classic {
namespace {

using clock_type = std::chrono::steady_clock;

// How long the running count may wait before it is shown.
constexpr auto kCountDelay = std::chrono::milliseconds(20);

// Writes accepted trains to the report, raises the match count, and shows
// the count on the console: gathered, and shown at least every kCountDelay
// while the search runs (through `tick`) and in full by `show`.
class report_sink : public train_sink {
 public:
  report_sink(platform::text_writer& report, platform::console& console, std::uint64_t& match_count)
      : report_(report), console_(console), match_count_(match_count) {}

  bool accept(std::string_view lines, std::uint64_t count) override {
    if (!report_.write_crlf(lines)) return false;
    append_counts(counts_, match_count_, count);
    if (counts_.size() >= kCountBuffer) show();
    return true;
  }

  /// Shows the gathered count when it has waited long enough.
  void tick() {
    if (!counts_.empty() && clock_type::now() - last_shown_ >= kCountDelay) show();
  }

  /// Shows everything gathered.
  void show() {
    if (!counts_.empty()) console_.write(counts_);
    counts_.clear();
    last_shown_ = clock_type::now();
  }

 private:
  static constexpr size_t kCountBuffer = 1 << 16;
  platform::text_writer& report_;
  platform::console& console_;
  std::uint64_t& match_count_;
  std::string counts_;
  clock_type::time_point last_shown_ = clock_type::now();
};

// Writes a message that ends the run, then the bell, and gives the exit
// status of a failed run.
int fail(platform::console& console, const std::string& message) {
  console.write(message);
  console.write("\a");
  return 1;
}

int write_failed(platform::console& console) {
  return fail(console, util::format("FAILED TO WRITE OUTPUT FILE: %s\n", kReportFileName));
}

// The run once the report is open: everything but the failures that throw.
int run_with_report(program_env& env, platform::text_writer& report) {
  platform::console& console = env.console;
  std::uint64_t match_count = 0;

  gear_list gears;
  std::string message;
  switch (read_gears(env.disk, gears, message)) {
    case read_status::ok:
      break;
    case read_status::cannot_open:
      // No gears is no run: a failure, with the report left empty.
      fail(console, message + "\n");
      return report.close() ? 1 : write_failed(console);
    case read_status::too_many:
    case read_status::out_of_range:
      report.close();
      return fail(console, message + "\n");
  }

  const int pairs = pair_count(gears);
  console.write(util::format("Number of gears read = %d\n", gears.count));
  console.write(util::format("Number of unique gear pairs = %d\n", pairs));

  run_settings settings;
  env.ask_settings(settings);

  report.write(util::format("Required ratio = %g\n", settings.required_ratio));
  report.write(util::format("Allowable ratio accuracy = %g %%\n", settings.accuracy));
  console.write("\npatience...\n You can press any key to abort\n");

  const int max_pairs = settings.max_pairs < 1                   ? 1
                        : settings.max_pairs > common::kMaxPairs ? common::kMaxPairs
                                                                 : settings.max_pairs;
  search_end end = search_end::finished;
  {
    report_sink sink(report, console, match_count);
    std::unique_ptr<platform::keyboard> keys = env.open_keyboard();
    // Asked every millisecond or so: shows the running count when it is
    // due, and tells whether a key or an interrupt stops the search.
    const stop_poll poll_stop = [&sink, &keys] {
      sink.tick();
      return keys->poll_stop();
    };
    for (int k = 1; k <= max_pairs && end == search_end::finished; ++k) {
      console.write(util::format("\nlooping on %d gear pairs\n", k));
      if (!report.write(util::format("\n %d GEAR PAIR(S)\n\n", k))) {
        end = search_end::sink_failed;
        break;
      }
      end = env.search(gears, settings, k, sink, poll_stop);
      sink.show();
    }
  }

  switch (end) {
    case search_end::sink_failed:
      return write_failed(console);
    case search_end::key:
      console.write("\nRUN ABORTED BY USER\n");
      report.write("\nRUN ABORTED BY USER");
      if (!report.close()) return write_failed(console);
      break;
    case search_end::finished:
      if (!report.close()) return write_failed(console);
      if (match_count == 0) {
        console.write("\nNO SOLUTION FOUND\n");
        return 0;
      }
      break;
  }
  console.write(util::format("\n\nYour data is on: %s\n", kReportFileName));
  return 0;
}

}  // namespace

int run_program(program_env& env) {
  platform::console& console = env.console;
  std::unique_ptr<platform::output_file> report_file;
  std::optional<platform::text_writer> report;
  // Whatever throws, from the report's buffer to a search or a write, ends
  // the run here, the keyboard already switched back by then: the report
  // keeps what was written.
  std::string failure;
  try {
    console.write("TOOTHSET CALCULATIONS\n\n");
    // Locked before it is emptied: a report that another run is writing
    // stays as that run leaves it.
    bool in_use = false;
    report_file = env.disk.open_locked_for_writing(kReportFileName, in_use);
    if (in_use)
      return fail(console, util::format("%s IS IN USE BY ANOTHER RUN\n", kReportFileName));
    if (!report_file)
      return fail(console, util::format("FAILED TO OPEN OUTPUT FILE: %s\n", kReportFileName));
    report.emplace(*report_file);
    return run_with_report(env, *report);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  if (report) report->close();
  return fail(console, "\nRUN FAILED: " + failure + "\n");
}

}  // namespace classic
