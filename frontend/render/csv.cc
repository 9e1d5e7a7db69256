/*
 * Builds CSV text a line at a time: csv_line passes each field through csv_field, which quotes
 * where needed, and ends the line with a bare LF.
 */
#include "frontend/render/csv.h"

namespace frontend {

std::string csv_field(std::string_view field) {
  if (field.find_first_of(", \"\r\n") == std::string_view::npos) return std::string(field);
  std::string s = "\"";
  for (char c : field) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csv_field(fields[i]);
  }
  return line + "\n";
}

}  // namespace frontend
