// toothset: finds the trains of change gear pairs that give a required
// ratio, from the gears listed in TOOTHSET.DAT, into the report TOOTHSET.OUT.
#include <memory>

#include "app/driver.h"
#include "app/settings_dialogue.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/terminal.h"

namespace {

class terminal_keyboard : public toothset::keyboard {
 public:
  bool key_waiting() override { return terminal_.key_waiting(); }

 private:
  platform::search_terminal terminal_;
};

}  // namespace

int main() {
  platform::real_disk_interface disk;
  platform::real_console console;
  toothset::program_env env{
      disk,
      console,
      toothset::ask_settings,
      [] { return std::make_unique<terminal_keyboard>(); },
      toothset::search_trains,
  };
  const int status = toothset::run_program(env);
  platform::end_by_deferred_signal();
  return status;
}
