#include "valueio/internal.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "util/format.h"

namespace valueio::internal {
namespace {

// The conversion letters that each kind may be printed with.
constexpr const char* kIntegerLetters = "diucxXo";
constexpr const char* kFloatConversions = "eEfFgGaA";

// Whether `letter` with the size `size` fits the kind `k`; the size that
// formatted output is to be given comes back in `size`.
bool fits_kind(kind k, char letter, std::string_view& size) {
  switch (k) {
    case kind::character:
    case kind::short_integer:
    case kind::unsigned_short:
    case kind::integer:
    case kind::unsigned_integer:
      return std::strchr(kIntegerLetters, letter) && (size.empty() || size == "h" || size == "hh");
    case kind::long_integer:
    case kind::unsigned_long:
      return std::strchr(kIntegerLetters, letter) && size == "l";
    case kind::string:
      return letter == 's' && size.empty();
    case kind::single:
    case kind::double_precision:
      if (!std::strchr(kFloatConversions, letter)) return false;
      if (size == "L") size = "l";
      return size.empty() || size == "l";
  }
  return false;
}

// The checker on the parsed format: the literal text goes around the one
// conversion, which must fit the kind and take no argument of its own.
class one_conversion_check {
 public:
  one_conversion_check(kind k, one_conversion& out) : kind_(k), out_(out) {}

  void on_text(std::string_view text) { (found_ ? out_.after : out_.before) += text; }

  bool on_conversion(const util::conversion_spec& c) {
    if (found_) return false;  // a second conversion
    if (c.letter == '\0' || c.width_star || c.precision_star || c.too_wide) return false;
    std::string_view size = c.size;
    if (!fits_kind(kind_, c.letter, size)) return false;
    const std::string_view head = c.text.substr(0, c.text.size() - c.size.size() - 1);
    out_.conversion.assign(head).append(size) += c.letter;
    out_.long_size = size == "l";
    out_.letter = c.letter;
    found_ = true;
    return true;
  }

  bool found() const { return found_; }

 private:
  kind kind_;
  one_conversion& out_;
  bool found_ = false;
};

// Takes literal text only: any conversion ends the walk.
struct literal_only {
  std::string& out;
  void on_text(std::string_view text) { out += text; }
  bool on_conversion(const util::conversion_spec&) { return false; }
};

}  // namespace

std::size_t conversion_letter(std::string_view conversion) {
  return conversion.find_first_of(kFloatLetters);
}

bool split_format(std::string_view format, kind k, one_conversion& out) {
  out = one_conversion{};
  one_conversion_check check(k, out);
  return util::parse_format(format, check) && check.found();
}

bool literal_text(std::string_view format, std::string& out) {
  out.clear();
  return util::parse_format(format, literal_only{out});
}

std::int64_t truncate_default(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; every double below it and above -2^63
  // truncates into the range.
  if (value >= 9223372036854775808.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

}  // namespace valueio::internal
