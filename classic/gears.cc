/*
 * Reads a text file of tooth counts into a fixed array and leaves it in ascending order. Each
 * piece of text is trimmed in place, classed by the line scanner, turned into a number, cut to an
 * integer and checked before it is stored. Sorting comes last, so a refused file leaves the gears
 * stored so far in file order.
 */
#include "classic/gears.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/gear_lines.h"
#include "platform/text_file.h"
#include "util/chars.h"
#include "util/format.h"
#include "util/text.h"

namespace classic {
namespace {

using util::is_digit;

// The line buffer holds 80 characters and a NUL.
constexpr size_t kPieceCapacity = 81;

// Exchanges the `size` bytes (at most 80) of two blocks that do not overlap.
void swap(void* first, void* second, std::int16_t size) {
  unsigned char temp[80];
  // A size outside 1 to 80 leaves both blocks as they are, since `temp` could not hold more.
  if (size <= 0 || size > 80) return;
  std::memcpy(temp, first, static_cast<size_t>(size));
  std::memcpy(first, second, static_cast<size_t>(size));
  std::memcpy(second, temp, static_cast<size_t>(size));
}

void sort_gears(gear_list& gears) {
  bool exchanged;
  // Passes repeat until one exchanges nothing: 40, 30, 20 becomes 30, 20, 40, then 20, 30, 40, and
  // a third pass ends it. The strict comparison matters, as exchanging equal counts would never
  // end.
  do {
    exchanged = false;
    for (int i = 0; i + 1 < gears.count; ++i) {
      if (gears.teeth[i] > gears.teeth[i + 1]) {
        swap(&gears.teeth[i], &gears.teeth[i + 1], sizeof gears.teeth[0]);
        exchanged = true;
      }
    }
  } while (exchanged);
}

}  // namespace

char* trim(char* text) {
  const std::string_view kept = util::trim(text);
  // The kept text lies inside `text` itself, so the ranges may overlap and memcpy would not do.
  std::memmove(text, kept.data(), kept.size());
  text[kept.size()] = '\0';
  return text;
}

double gear_line_number(const char* line) {
  const std::string_view field = common::first_field(line);
  const char* p = field.data();
  const char* end = p + field.size();

  // Sign, digits with at most one point, then an exponent with e, E, d or
  // D; copied into a text that strtod reads in the C locale.
  std::string number;
  const char* q = p;
  if (q < end && (*q == '+' || *q == '-')) number += *q++;
  size_t digits = 0;
  while (q < end && is_digit(*q)) {
    number += *q++;
    ++digits;
  }
  if (q < end && *q == '.') {
    number += *q++;
    while (q < end && is_digit(*q)) {
      number += *q++;
      ++digits;
    }
  }
  // A lone sign or point stops here, while "5." and ".5" go on.
  if (digits == 0) return 0.0;
  if (q < end && std::strchr("eEdD", *q)) {
    const char* r = q + 1;
    // Gathered apart and added only once a digit follows: "12e" gives 12, "1.5D1" becomes "1.5e1",
    // which is 15.
    std::string exponent = "e";
    if (r < end && (*r == '+' || *r == '-')) exponent += *r++;
    if (r < end && is_digit(*r)) {
      while (r < end && is_digit(*r)) exponent += *r++;
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

read_status read_gears(platform::disk_interface& disk, gear_list& gears, std::string& message,
                       const char* name) {
  message.clear();
  auto file = disk.open_for_reading(name);
  if (!file) {
    message = util::format("FAILED TO OPEN DATA FILE: %s", name);
    return read_status::cannot_open;
  }
  platform::text_reader reader(*file);
  gears.count = 0;
  common::gear_line_scanner lines;
  char piece[kPieceCapacity];
  while (reader.read_piece(piece, sizeof piece)) {
    trim(piece);  // a NUL in the piece ends its text here
    const common::line_kind kind = lines.next(piece);
    if (kind == common::line_kind::end_marker) break;
    if (kind != common::line_kind::gear) continue;
    // Checked before storing, so a list that is exactly full is still accepted.
    if (gears.count == common::kMaxClassicGears) {
      message = util::format("More than maximum (%d) change gears in data file",
                             common::kMaxClassicGears);
      return read_status::too_many;
    }
    double teeth = std::trunc(gear_line_number(piece));
    // Cutting comes first, so 32767.9 passes as 32767. A number too big for a double, such as
    // 1e999, arrives as infinity and is refused, which keeps the cast below within range.
    if (!(teeth >= common::kMinClassicTeeth && teeth <= common::kMaxTeeth)) {
      message = util::format("Tooth count out of range in data file: %s", piece);
      return read_status::out_of_range;
    }
    gears.teeth[gears.count++] = static_cast<std::int16_t>(teeth);
  }
  sort_gears(gears);
  return read_status::ok;
}

}  // namespace classic
