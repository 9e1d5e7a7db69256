// The ratio to ask toothset for when a metric thread is cut on a lathe
// with an inch leadscrew: a small program of its own on the console value
// routines, built and linked as any other program would use them.
#include <cstdint>

#include "valueio/valueio.h"

int main() {
  double pitch = 0;
  std::int16_t tpi = 0;
  valueio::vin("Pitch wanted", &pitch, "lf", 1.5, "mm");
  valueio::vin("Leadscrew threads per inch", &tpi, "%d", 8, "");
  // The leadscrew turns pitch / (25.4 / tpi) times for one turn of the spindle.
  double ratio = pitch * tpi / 25.4;
  valueio::vpr("Required ratio", &ratio, "lf\n");
  return 0;
}
