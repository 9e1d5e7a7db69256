#include "app/settings_dialogue.h"

namespace toothset {

void ask_settings(run_settings& settings) { settings = run_settings{}; }  // placeholder

}  // namespace toothset
