#include "valueio/valueio.h"
namespace valueio {
void vin(const char*, void*, const char*, double, const char*) {}  // placeholder
}
