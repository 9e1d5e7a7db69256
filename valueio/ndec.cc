#include "valueio/valueio.h"
namespace valueio {
std::int16_t ndec(const void*, const char*) { return 0; }  // placeholder
}
