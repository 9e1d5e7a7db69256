#include "valueio/valueio.h"
namespace valueio {
void vpr(const char*, const void*, const char*) {}  // placeholder
}
