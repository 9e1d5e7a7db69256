#include "valueio/valueio.h"
namespace valueio {
std::int8_t cf(const char*) { return -1; }  // placeholder
}
