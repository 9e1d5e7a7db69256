// Console value routines: print a value of one of ten scalar kinds, or ask
// for one, each value described by a short conversion text such as "lf" or
// "%d". Each routine talks to the console that it is given; the forms
// without one use standard output, where all output is there before a
// routine returns, and standard input, from which vin reads its answer.
#ifndef TOOTHSET_VALUEIO_VALUEIO_H_
#define TOOTHSET_VALUEIO_VALUEIO_H_

#include <cstdint>

#include "platform/console.h"

namespace valueio {

/// The console that a prompt talks to: its output, and where its answer
/// lines come from.
struct console_io {
  platform::console& out;
  platform::line_source& in;
};

/// The conversion type of a conversion text: 0 character, 1 string,
/// 2 short, 3 unsigned short, 4 integer, 5 unsigned, 6 long, 7 unsigned
/// long, 8 float, 9 double; negative (after the line "cf ERROR") when the
/// text names no kind.
std::int8_t cf(const char* conversion);

/// As cf above, writing its line to `out`.
std::int8_t cf(platform::console& out, const char* conversion);

/// The fewest decimals, 0 to 9 (10 when none is enough), with which the
/// float (type 8) or double `value` printed with the conversion's letter
/// (its first character of "eEfFgG") reads back to within 1e-9 of itself.
/// A float is compared in float precision. An infinity or a NaN gives 0,
/// and so does a text without a conversion letter. Writes nothing, unless
/// `cf` does.
std::int16_t ndec(const void* value, const char* conversion);

/// As ndec above; what cf writes goes to `out`.
std::int16_t ndec(platform::console& out, const void* value, const char* conversion);

/// Prints `label` = and the value, with automatic decimals, engineering
/// form of exponents and thousands separators as the kind calls for; an
/// empty label prints the value alone. A newline follows when the
/// conversion holds one and the printed text does not. A conversion that
/// names no kind, or whose format does not fit the value (more or fewer
/// than one conversion, "*" or "n", a letter or size of another kind, a
/// conversion behind the conversion letter), prints the line "vpr ERROR"
/// and nothing else. The label is plain text.
void vpr(const char* label, const void* value, const char* conversion);

/// As vpr above, on `out`.
void vpr(platform::console& out, const char* label, const void* value, const char* conversion);

/// Asks for a value: shows "label [default hint] ? ", reads one line and
/// stores the value that it gives, or the default converted to the kind
/// when it gives none (an empty or unreadable line, a number outside the
/// kind's range, the end of the input). Only the first 39 characters of
/// the line count, up to a NUL; the rest of it is read and dropped. A
/// string variable (room for 40 bytes) shows its own text as the default
/// and is kept on an empty line. A conversion that names no kind shows
/// "VIN ERROR" and reads nothing. Never writes past the width of the kind;
/// label and hint are plain text.
void vin(const char* label, void* value, const char* conversion, double default_value,
         const char* hint);

/// As vin above, on the console `io`.
void vin(const console_io& io, const char* label, void* value, const char* conversion,
         double default_value, const char* hint);

}  // namespace valueio

#endif  // TOOTHSET_VALUEIO_VALUEIO_H_
