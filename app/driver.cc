/*
 * Runs one gear calculation from banner to exit status. The report file is opened before the gear
 * list is read, and the settings are asked for only once that list is accepted. Train sizes are
 * then searched in rising order until one search ends early. Accepted lines go straight to the
 * report, while the console count is gathered in the sink and shown from the key test that the
 * search polls. How the last search ended picks the closing message and the status.
 */
#include "app/driver.h"

#include <chrono>
#include <string>

#include "app/gears.h"
#include "app/running_count.h"
#include "platform/format.h"
#include "platform/text_file.h"

namespace toothset {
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

  // A refused write returns before the count is raised, so the count covers only lines the report
  // took; the false ends the search as sink_failed.
  bool accept(std::string_view lines, std::uint64_t count) override {
    if (!report_.write_crlf(lines)) return false;
    append_counts(counts_, match_count_, count);
    if (counts_.size() >= kCountBuffer) show();
    return true;
  }

  /// Shows the gathered count when it has waited long enough.
  void tick() {
    // The delay runs from the last showing, not from the first gathered count: after a showing at
    // 0 ms, a train accepted at 5 ms waits for a tick at 20 ms or later, but one accepted at 50 ms
    // is shown by the next tick.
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

int write_failed(platform::console& console) {
  console.write(platform::format("FAILED TO WRITE OUTPUT FILE: %s\n", kReportFileName));
  console.write("\a");
  return 1;
}

}  // namespace

int run_program(program_env& env) {
  platform::console& console = env.console;
  std::uint64_t match_count = 0;
  console.write("TOOTHSET CALCULATIONS\n\n");

  auto report_file = env.disk.open_for_writing(kReportFileName);
  if (!report_file) {
    console.write(platform::format("FAILED TO OPEN OUTPUT FILE: %s\n", kReportFileName));
    console.write("\a");
    return 1;
  }
  platform::text_writer report(*report_file);

  gear_list gears;
  switch (read_gears(env.disk, console, gears)) {
    case read_status::ok:
      break;
    case read_status::cannot_open:
      // A gear list that cannot be opened still gives status 0, provided the report closes
      // properly.
      return report.close() ? 0 : write_failed(console);
    case read_status::too_many:
    case read_status::out_of_range:
      report.close();
      return 1;
  }

  const int pairs = pair_count(gears);
  console.write(platform::format("Number of gears read = %d\n", gears.count));
  console.write(platform::format("Number of unique gear pairs = %d\n", pairs));

  run_settings settings;
  env.ask_settings(settings);

  report.write(platform::format("Required ratio = %g\n", settings.required_ratio));
  report.write(platform::format("Allowable ratio accuracy = %g %%\n", settings.accuracy));
  console.write("\npatience...\n You can press any key to abort\n");

  // Keeps the limit from 1 to kMaxTrainPairs: 0 or -3 becomes 1, so at least one size is tried.
  const int max_pairs = settings.max_pairs < 1                ? 1
                        : settings.max_pairs > kMaxTrainPairs ? kMaxTrainPairs
                                                              : settings.max_pairs;
  search_end end = search_end::finished;
  {
    report_sink sink(report, console, match_count);
    // Declared after the sink and inside this block, so the keyboard is switched back before the
    // closing messages are written.
    std::unique_ptr<keyboard> keys = env.open_keyboard();
    const key_test stop = [&sink, &keys] {
      sink.tick();
      return keys->key_waiting();
    };
    for (int k = 1; k <= max_pairs && end == search_end::finished; ++k) {
      console.write(platform::format("\nlooping on %d gear pairs\n", k));
      if (!report.write(platform::format("\n %d GEAR PAIR(S)\n\n", k))) {
        end = search_end::sink_failed;
        break;
      }
      end = env.search(gears, settings, k, sink, stop);
      // Needed after an aborted search too, or counts still gathered would be lost with the sink.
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
      // Closing comes before the match test, so a failed close gives status 1 even when nothing
      // was found.
      if (!report.close()) return write_failed(console);
      if (match_count == 0) {
        console.write("\nNO SOLUTION FOUND\n");
        return 0;
      }
      break;
  }
  console.write(platform::format("\n\nYour data is on: %s\n", kReportFileName));
  return 0;
}

}  // namespace toothset
