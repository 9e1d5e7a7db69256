// Pieces shared by the value routines: the kinds of value, the conversion
// letter, the check of the format texts that the printer hands to
// formatted output, and the conversion of a default value to each kind.
#ifndef TOOTHSET_VALUEIO_INTERNAL_H_
#define TOOTHSET_VALUEIO_INTERNAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace valueio::internal {

/// The ten kinds of value, by the conversion type that cf gives for them.
enum class kind : std::int8_t {
  character = 0,         ///< an 8-bit signed character code
  string = 1,            ///< a NUL-terminated text
  short_integer = 2,     ///< 16-bit signed
  unsigned_short = 3,    ///< 16-bit unsigned
  integer = 4,           ///< 16-bit signed
  unsigned_integer = 5,  ///< 16-bit unsigned
  long_integer = 6,      ///< 32-bit signed
  unsigned_long = 7,     ///< 32-bit unsigned
  single = 8,            ///< 32-bit IEEE float
  double_precision = 9,  ///< 64-bit IEEE double
};

/// The conversion type of `k`, as cf gives it.
constexpr std::int8_t type_of(kind k) { return static_cast<std::int8_t>(k); }

/// True when the conversion type `type` names one of the kinds.
constexpr bool names_a_kind(int type) {
  return type >= type_of(kind::character) && type <= type_of(kind::double_precision);
}

/// The kind that the conversion type `type` names; `names_a_kind(type)`
/// must hold.
constexpr kind kind_of(int type) { return static_cast<kind>(type); }

/// True for the two floating-point kinds.
constexpr bool is_floating(kind k) { return k == kind::single || k == kind::double_precision; }

/// The float letters: the first of them in a conversion text is its
/// conversion letter.
inline constexpr const char* kFloatLetters = "eEfFgG";

/// The position of the conversion letter in `conversion`, or npos when it
/// holds none.
std::size_t conversion_letter(std::string_view conversion);

/// A format text that holds exactly one conversion, cut into the literal
/// text before it, the conversion itself and the literal text after it.
/// The literal parts are as they are to be shown: "%%" already stands as
/// "%" in them.
struct one_conversion {
  std::string before;      ///< shown as it stands in front of the value
  std::string conversion;  ///< "%[flags][width][.precision][size]letter"
  std::string after;       ///< shown as it stands behind the value
  bool long_size = false;  ///< the conversion's size is "l"
  char letter = 0;         ///< the conversion's letter
};

/// Checks that `format` holds exactly one conversion ("%%" aside), without
/// "*" or "n", whose letter and size fit the value kind `k`, and cuts it
/// into `out`. For the float kinds a size "L" comes back as "l". Returns
/// false, leaving `out` unspecified, for any other text.
bool split_format(std::string_view format, kind k, one_conversion& out);

/// The text that `format` shows when it holds no conversion at all ("%%"
/// stands for "%"), into `out`. Returns false when it holds a conversion,
/// or a "%" that begins none.
bool literal_text(std::string_view format, std::string& out);

/// A default value as a whole number: truncated toward zero, a value beyond
/// the 64-bit range first clamped to it, and one that is not a number 0.
std::int64_t truncate_default(double value);

}  // namespace valueio::internal

#endif  // TOOTHSET_VALUEIO_INTERNAL_H_
