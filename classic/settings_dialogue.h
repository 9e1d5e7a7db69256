// The settings dialogue: the three prompts that set a run's settings.
#ifndef TOOTHSET_CLASSIC_SETTINGS_DIALOGUE_H_
#define TOOTHSET_CLASSIC_SETTINGS_DIALOGUE_H_

#include "classic/train_search.h"
#include "valueio/valueio.h"

namespace classic {

/// Asks on the console `io` for the required ratio, the allowable ratio
/// accuracy and the maximum gear pairs, in this order, and stores each
/// answer or, where it gives no value, the default. A maximum above ten is
/// lowered to ten, with a line that says so.
void ask_settings_on(const valueio::console_io& io, run_settings& settings);

/// As ask_settings_on, on standard output and standard input.
void ask_settings(run_settings& settings);

}  // namespace classic

#endif  // TOOTHSET_CLASSIC_SETTINGS_DIALOGUE_H_
