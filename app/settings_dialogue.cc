/*
 * Asks for the three settings of a run at the console, writing the answers into the caller's
 * struct, and caps the train size.
 */
#include "app/settings_dialogue.h"

#include "platform/console.h"
#include "valueio/valueio.h"

namespace toothset {

void ask_settings(run_settings& settings) {
  valueio::vin("Required ratio", &settings.required_ratio, "lf", 0.5, "");
  valueio::vin("Allowable ratio accuracy", &settings.accuracy, "lf", 0.01, "%");
  valueio::vin("Maximum gear pairs to examine", &settings.max_pairs, "%d", 1.0, "");
  // An answer of 12 becomes 10, with a notice.
  if (settings.max_pairs > kMaxTrainPairs) {
    settings.max_pairs = kMaxTrainPairs;
    platform::console_write("Maximum gear pairs limited to 10\n");
  }
}

}  // namespace toothset
