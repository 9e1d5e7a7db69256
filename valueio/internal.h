// Pieces shared by the value routines: the conversion letter, the check of
// the format texts that the printer hands to formatted output, and the
// conversion of a default value to each kind.
#ifndef TOOTHSET_VALUEIO_INTERNAL_H_
#define TOOTHSET_VALUEIO_INTERNAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace valueio::internal {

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
};

/// Checks that `format` holds exactly one conversion ("%%" aside), without
/// "*" or "n", whose letter and size fit the value kind `type` (0 to 9),
/// and cuts it into `out`. For the float kinds a size "L" comes back as
/// "l". Returns false, leaving `out` unspecified, for any other text.
bool split_format(std::string_view format, int type, one_conversion& out);

/// The text that `format` shows when it holds no conversion at all ("%%"
/// stands for "%"), into `out`. Returns false when it holds a conversion,
/// or a "%" that begins none.
bool literal_text(std::string_view format, std::string& out);

/// A default value as a whole number: truncated toward zero, a value beyond
/// the 64-bit range first clamped to it, and one that is not a number 0.
std::int64_t truncate_default(double value);

}  // namespace valueio::internal

#endif  // TOOTHSET_VALUEIO_INTERNAL_H_
