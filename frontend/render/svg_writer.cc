/*
 * Builds SVG markup by appending to one string. A tag is made by open, then attr calls, then
 * either close_empty or close_open with content and end; circle, line and text follow that order,
 * and a caller writing tags by hand must too, since the writer keeps no record of an open tag.
 * Attribute values are escaped on the way, but element and attribute names are written as given.
 */
#include "frontend/render/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "util/text.h"

namespace frontend {

std::string svg_number(double v) {
  // Tested before the clamp, which would let a NaN through and turn an infinity into a million.
  if (!std::isfinite(v)) return "0";
  return util::trimmed_decimal(std::clamp(v, -1e6, 1e6), 2);
}

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A plain char may be signed, and bytes from 0x80 up would then be negative and pass the ASCII
    // test.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        default:
          if ((c >= 0x20 && c != 0x7F) || c == '\t' || c == '\n') out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // XML takes every code point but the two noncharacters U+FFFE, U+FFFF.
    std::uint32_t cp = 0;
    const std::size_t n = util::utf8_sequence(text.substr(i), cp);
    if (n != 0 && cp != 0xFFFE && cp != 0xFFFF) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is passed over, so a valid character right after a bad byte is still read
      // whole.
      ++i;
    }
  }
  return out;
}

// Different prefixes can give the same id: "a b" and "a_b" both become "a_b". "2x" becomes "_2x",
// and an empty prefix stays empty.
std::string xml_id(std::string_view prefix) {
  std::string out;
  for (char c : prefix) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    out += ok ? c : '_';
  }
  // An id starts with a letter or '_'.
  if (!out.empty() && !((out[0] >= 'a' && out[0] <= 'z') || (out[0] >= 'A' && out[0] <= 'Z')))
    out.insert(out.begin(), '_');
  return out;
}

double text_width(std::string_view s, double size) {
  constexpr double kAdvance = 0.6;
  std::size_t code_points = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++code_points;
  return static_cast<double>(code_points) * kAdvance * size;
}

void svg_writer::open(std::string_view name) {
  out += '<';
  out += name;
}

void svg_writer::attr(std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += xml_escaped(value);
  out += '"';
}

void svg_writer::attr(std::string_view name, double value) { attr(name, svg_number(value)); }

void svg_writer::stroke_width(double width) { attr("stroke-width", width * stroke_scale); }

void svg_writer::close_empty() { out += "/>\n"; }

void svg_writer::close_open() { out += ">"; }

void svg_writer::end(std::string_view name) {
  out += "</";
  out += name;
  out += ">\n";
}

void svg_writer::circle(point c, double r, std::string_view id, std::string_view fill,
                        std::string_view stroke, double stroke_width, std::string_view extra_name,
                        std::string_view extra_value) {
  open("circle");
  if (!id.empty()) attr("id", id);
  attr("cx", c.x);
  attr("cy", c.y);
  attr("r", r);
  attr("fill", fill);
  attr("stroke", stroke);
  // The parameter hides the method of the same name, so this-> is needed to call it.
  this->stroke_width(stroke_width);
  if (!extra_name.empty()) attr(extra_name, extra_value);
  close_empty();
}

void svg_writer::line(point a, point b, std::string_view stroke, double width,
                      std::string_view dash) {
  open("line");
  attr("x1", a.x);
  attr("y1", a.y);
  attr("x2", b.x);
  attr("y2", b.y);
  attr("stroke", stroke);
  stroke_width(width);
  if (!dash.empty()) attr("stroke-dasharray", dash);
  close_empty();
}

void svg_writer::text(point at, std::string_view content, double size, std::string_view fill,
                      std::string_view anchor, bool bold, bool halo) {
  open("text");
  attr("x", at.x);
  attr("y", at.y);
  attr("font-family", "sans-serif");
  attr("font-size", size);
  if (bold) attr("font-weight", "bold");
  // "start" is SVG's own default and need not be written.
  if (anchor != "start") attr("text-anchor", anchor);
  attr("fill", fill);
  if (halo) {
    attr("stroke", "#ffffff");
    // Set through attr, not stroke_width, so that the halo follows the font size and not
    // stroke_scale: 2.2 for size 10.
    attr("stroke-width", size * 0.22);
    attr("stroke-linejoin", "round");
    // By default SVG paints the stroke over the fill, and the white would then cover the letters'
    // edges.
    attr("paint-order", "stroke");
  }
  close_open();
  out += xml_escaped(content);
  end("text");
}

}  // namespace frontend
