// toothset: finds the trains of change gear pairs that give a required
// ratio, from the gears listed in TOOTHSET.DAT, into the report TOOTHSET.OUT;
// with arguments, `toothset find` and `toothset chart` for a machinist.
#include <functional>
#include <memory>

#include "classic/driver.h"
#include "classic/fast_search.h"
#include "classic/settings_dialogue.h"
#include "frontend/cli/front_end.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/process.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard output must not become
  // the report, nor the front end's output a file it opens.
  const platform::closed_descriptors closed = platform::open_standard_descriptors();
  // A write beyond ulimit -f fails as on a full disk, in both runs.
  platform::fail_writes_beyond_size_limit();
  // Any argument selects the machinist's front end; none, the classic run.
  if (argc > 1) return frontend::main_with_arguments(argc, argv, closed.output);
  platform::real_disk_interface disk;
  platform::real_console console;
  classic::search_run searches;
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
