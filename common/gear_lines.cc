/*
 * Classifies lines by a switch that a start marker sets and nothing resets, and cuts out first
 * fields.
 */
#include "common/gear_lines.h"

#include "util/text.h"

namespace common {
namespace {

constexpr std::string_view kSeparators = ",\t;";

}  // namespace

bool holds_start_marker(std::string_view line) {
  return line.find(kStartMarker) != std::string_view::npos;
}

line_kind gear_line_scanner::next(std::string_view line) {
  if (holds_start_marker(line)) {
    in_data_ = true;
    return line_kind::start_marker;
  }
  // Must precede the end marker test: an end marker ahead of the data is just free text.
  if (!in_data_) return line_kind::before_data;
  if (line.find(kEndMarker) != std::string_view::npos) return line_kind::end_marker;
  if (line.empty() || line.front() == ';') return line_kind::passed_over;
  return line_kind::gear;
}

std::string_view first_field(std::string_view line) {
  const size_t start = line.find_first_not_of(kSeparators);
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  // With no further separator, find_first_of gives npos and substr keeps the rest; ",40 ;x" gives
  // "40".
  return util::trim(line.substr(0, line.find_first_of(kSeparators)));
}

}  // namespace common
