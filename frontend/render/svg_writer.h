// The picture's XML: text escaped, numbers as the picture writes them, and
// the elements of an SVG drawing written one a line.
#ifndef TOOTHSET_FRONTEND_RENDER_SVG_WRITER_H_
#define TOOTHSET_FRONTEND_RENDER_SVG_WRITER_H_

#include <string>
#include <string_view>

#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// A length or coordinate as the picture writes it: rounded to 0.01,
/// without trailing zeros or a sign on zero ("12.5", "-0.07", "0"); a
/// value that is not finite is written "0", and one beyond a million is
/// held there.
std::string svg_number(double v);

/// `text` escaped for XML character data and attribute values (&, <, >,
/// " and ' as entities), made valid UTF-8 (U+FFFD for each bad byte), with
/// control characters other than tab and line feed left out.
std::string xml_escaped(std::string_view text);

/// `prefix` fit to begin an XML id: each byte but a letter, a digit, '-',
/// '_' and '.' as '_', and a '_' first unless it begins with a letter.
std::string xml_id(std::string_view prefix);

/// A rough width of `s` in sans-serif text of `size`, so that a picture
/// can leave room for text without measuring fonts: each character as 0.6
/// of the size.
double text_width(std::string_view s, double size);

/// Writes an SVG drawing's elements into `out`, one a line, every value
/// escaped.
struct svg_writer {
  std::string out;
  double stroke_scale = 1.0;  ///< every line of the drawing this many times its width

  /// Opens the start tag of `name`; attributes follow.
  void open(std::string_view name);
  /// The attribute `name`="`value`".
  void attr(std::string_view name, std::string_view value);
  /// The attribute `name` with a number as svg_number writes it.
  void attr(std::string_view name, double value);
  /// The stroke of a line of the drawing `width` mm wide, as stroke_scale draws it.
  void stroke_width(double width);
  /// Ends the start tag as an empty element ("/>").
  void close_empty();
  /// Ends the start tag; content follows.
  void close_open();
  /// The end tag of `name`.
  void end(std::string_view name);

  /// A circle of radius `r` about `c`; `id` and the extra attribute only
  /// when given.
  void circle(point c, double r, std::string_view id, std::string_view fill,
              std::string_view stroke, double stroke_width, std::string_view extra_name = {},
              std::string_view extra_value = {});
  /// A line from `a` to `b`, dashed by `dash` when given.
  void line(point a, point b, std::string_view stroke, double width, std::string_view dash);
  /// Text in the generic sans-serif family; with `halo` a white outline
  /// behind it, so that it reads over lines and bands.
  void text(point at, std::string_view content, double size, std::string_view fill,
            std::string_view anchor, bool bold, bool halo);
};

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_SVG_WRITER_H_
