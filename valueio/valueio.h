// Console value routines: print a value of one of ten scalar kinds, or ask
// for one, each value described by a short conversion text such as "lf" or
// "%d". All output goes to standard output and is there before a routine
// returns; vin reads its answer from standard input.
#ifndef TOOTHSET_VALUEIO_VALUEIO_H_
#define TOOTHSET_VALUEIO_VALUEIO_H_

#include <cstdint>

namespace valueio {

/// The conversion type of a conversion text: 0 character, 1 string,
/// 2 short, 3 unsigned short, 4 integer, 5 unsigned, 6 long, 7 unsigned
/// long, 8 float, 9 double; negative (after the line "cf ERROR") when the
/// text names no kind.
std::int8_t cf(const char* conversion);

/// The fewest decimals, 0 to 9 (10 when none is enough), with which the
/// float (type 8) or double `value` printed with the conversion's letter
/// reads back to within 1e-9 of itself.
std::int16_t ndec(const void* value, const char* conversion);

/// Prints `label` = and the value, with automatic decimals, engineering
/// form of exponents and thousands separators as the kind calls for.
void vpr(const char* label, const void* value, const char* conversion);

/// Asks for a value: shows "label [default hint] ? ", reads one line and
/// stores the value that it gives, or the default when it gives none.
void vin(const char* label, void* value, const char* conversion, double default_value,
         const char* hint);

}  // namespace valueio

#endif  // TOOTHSET_VALUEIO_VALUEIO_H_
