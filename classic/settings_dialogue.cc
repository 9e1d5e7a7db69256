/*
 * Fills the caller's settings in place, one prompt at a time, then caps the train size.
 */
#include "classic/settings_dialogue.h"

#include "platform/console.h"

namespace classic {

void ask_settings_on(const valueio::console_io& io, run_settings& settings) {
  valueio::vin(io, "Required ratio", &settings.required_ratio, "lf", 0.5, "");
  valueio::vin(io, "Allowable ratio accuracy", &settings.accuracy, "lf", 0.01, "%");
  valueio::vin(io, "Maximum gear pairs to examine", &settings.max_pairs, "%d", 1.0, "");
  // The walker's per-level array has kMaxPairs slots, so 12 must become 10 here; 10 itself passes
  // without the message.
  if (settings.max_pairs > common::kMaxPairs) {
    settings.max_pairs = common::kMaxPairs;
    io.out.write("Maximum gear pairs limited to 10\n");
  }
}

void ask_settings(run_settings& settings) {
  platform::real_console out;
  platform::real_line_source in;
  ask_settings_on(valueio::console_io{out, in}, settings);
}

}  // namespace classic
