// toothset: with no arguments, the classic run, which finds the trains of
// change gear pairs that give a ratio from the gears in TOOTHSET.DAT and
// reports them in TOOTHSET.OUT; with any, the machinist's commands (find,
// chart, buy, fit, draw, profiles).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "classic/driver.h"
#include "classic/fast_search.h"
#include "classic/search_budget.h"
#include "classic/settings_dialogue.h"
#include "frontend/cli/front_end.h"
#include "platform/console.h"
#include "platform/cpus.h"
#include "platform/disk.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace {

// What the main thread's stack holds at the most, and more.
constexpr std::size_t kMainStackBytes = std::size_t{512} << 10;

// The classic run's threads, their stacks, malloc's arenas and the merge's
// buffers, sized to the address space it may take (TOOTHSET_THREADS in the
// place of the machine's CPUs); none without a limit or TOOTHSET_THREADS.
std::optional<classic::search_budget> run_budget() {
  const unsigned forced = platform::thread_count_from_environment();
  const std::optional<std::uint64_t> limit = platform::address_space_limit();
  if (!limit && forced == 0) return std::nullopt;
  const unsigned cpus = forced > 0 ? forced : platform::usable_cpu_count();
  const classic::search_budget budget = classic::budget_for(limit, cpus);
  if (budget.limited) {
    // The main thread's stack first, while the address space it needs is free.
    platform::grow_stack(kMainStackBytes);
    platform::limit_malloc_arenas(budget.arenas);
    platform::set_thread_stack_size(budget.stack_bytes);
  }
  return budget;
}

// The classic run's search within `budget`: its threads and the merge's
// buffers; without one, the search's defaults.
classic::search_options classic_search_options(
    const std::optional<classic::search_budget>& budget) {
  classic::search_options options;
  if (!budget) return options;
  options.cpus = budget->threads;
  if (!budget->limited) return options;
  options.chunk_bytes = budget->chunk_bytes;
  options.waiting_bytes = budget->waiting_bytes;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard output must not become
  // the report, nor the front end's output a file it opens.
  const platform::closed_descriptors closed = platform::open_standard_descriptors();
  // A write beyond ulimit -f fails as on a full disk, in both runs.
  platform::fail_writes_beyond_size_limit();
  const std::optional<classic::search_budget> budget = run_budget();
  // Any argument selects the machinist's front end; none, the classic run.
  if (argc > 1)
    return frontend::main_with_arguments(argc, argv, closed.output, budget ? budget->threads : 0);
  platform::real_disk_interface disk;
  platform::real_console console;
  classic::search_run searches(classic_search_options(budget));
  classic::program_env env{
      disk,
      console,
      classic::ask_settings,
      [] { return std::make_unique<platform::search_terminal>(); },
      std::ref(searches),
  };
  const int status = classic::run_program(env);
  platform::end_by_deferred_signal();
  return status;
}
