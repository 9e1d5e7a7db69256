/*
 * Reads the whole file into memory, then walks it line by line in two states: before the start
 * marker it looks for header lines, after it for tooth counts. A line that cannot be used adds a
 * warning and reading goes on; only a failed open or read gives up at once. Text passes through
 * the C-style trim in place, so each string is resized afterwards to the length that trim left.
 */
#include "lathe/gear_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/gears.h"

namespace lathe {
namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kShownLength = 40;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The header value after `key` (lower case, with its colon) at the start of
// `line`, trimmed; empty when the line is no such header.
std::optional<std::string> header_value(const std::string& line, std::string_view key) {
  // A header with nothing after its colon gives an empty string, not nullopt, so it still reaches
  // the number reader instead of passing as free text.
  if (line.size() < key.size()) return std::nullopt;
  for (size_t i = 0; i < key.size(); ++i)
    if (lower(line[i]) != key[i]) return std::nullopt;
  std::string value = line.substr(key.size());
  toothset::trim(value.data());
  value.resize(std::strlen(value.c_str()));
  return value;
}

// The line as a warning shows it: at most kShownLength characters, control
// characters as "?", in quotes.
std::string shown(const std::string& line) {
  std::string s;
  // The cast keeps bytes above 127 from looking negative and being shown as "?".
  for (char c : line.substr(0, kShownLength))
    s += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  if (line.size() > kShownLength) s += "...";
  return "\"" + s + "\"";
}

// The tooth count of a gear line's first field, when it is a whole number
// from 1 to kMaxTeeth.
std::optional<int> tooth_count(const std::string& line) {
  const char* separators = ",\t;";
  // Leading separators are skipped: in ",40,x" the field starts at 1 and ends at 3, which gives
  // "40".
  size_t start = line.find_first_not_of(separators);
  if (start == std::string::npos) return std::nullopt;
  size_t end = line.find_first_of(separators, start);
  std::string field = line.substr(start, end == std::string::npos ? end : end - start);
  toothset::trim(field.data());
  field.resize(std::strlen(field.c_str()));
  // Five digits reach 99999 at most, so the sum below cannot overflow before the range check.
  if (field.empty() || field.size() > 5) return std::nullopt;
  int teeth = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    teeth = teeth * 10 + (c - '0');
  }
  if (teeth < 1 || teeth > kMaxTeeth) return std::nullopt;
  return teeth;
}

// The whole file, or empty when it cannot be read.
std::optional<std::string> read_all(platform::disk_interface& disk, const std::string& name) {
  auto file = disk.open_for_reading(name.c_str());
  if (!file) return std::nullopt;
  std::string bytes;
  char buf[65536];
  for (;;) {
    long n = file->read(buf, sizeof buf);
    // A failed read discards the bytes already gathered, so a partial list is never used.
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  return bytes;
}

}  // namespace

gear_file_status read_gear_file(platform::disk_interface& disk, const std::string& name,
                                gear_file& out) {
  out = gear_file{};
  auto bytes = read_all(disk, name);
  if (!bytes) return gear_file_status::cannot_read;
  std::string_view text = *bytes;
  // Without a Ctrl-Z, find gives npos and the whole text is kept. The view points into `bytes`,
  // which must outlive it.
  text = text.substr(0, text.find(kCtrlZ));

  bool in_data = false;
  int number = 0;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string line(text.substr(0, lf));
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    // Counts every line, headers and blanks included, so that warnings give the line's place in
    // the file.
    ++number;
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.pop_back();
    toothset::trim(line.data());  // a NUL ends the line's text here
    line.resize(std::strlen(line.c_str()));
    const std::string where = name + ":" + std::to_string(number) + ": ";

    // Tested in either state, so a repeated marker among the gears is skipped without a warning.
    if (line.find("STARTOFDATA") != std::string::npos) {
      in_data = true;
      continue;
    }
    if (!in_data) {
      if (auto v = header_value(line, "leadscrew:")) {
        pitch_reading r = read_pitch(*v, true);
        // A later readable header replaces an earlier one; an unreadable one leaves the earlier
        // value standing.
        if (r.error == pitch_error::none)
          out.leadscrew = r.value;
        else
          out.warnings.push_back(where + shown(line) +
                                 " is not a leadscrew pitch in mm or tpi; line left out");
      } else if (auto f = header_value(line, "fixed:")) {
        number_reading r = read_number(*f);
        if (r.error == number_error::none)
          out.fixed = r.value;
        else
          out.warnings.push_back(where + shown(line) + " is not a positive ratio; line left out");
      }
      continue;
    }
    // Comes before the comment test, so "; ENDOFDATA" also ends the list.
    if (line.find("ENDOFDATA") != std::string::npos) break;
    if (line.empty() || line[0] == ';') continue;
    if (auto teeth = tooth_count(line))
      out.teeth.push_back(*teeth);
    else
      out.warnings.push_back(where + shown(line) +
                             " is not a positive whole tooth count; line left out");
  }
  // Equal counts stay as separate entries, since each is one gear.
  std::stable_sort(out.teeth.begin(), out.teeth.end());
  return out.teeth.empty() ? gear_file_status::no_gears : gear_file_status::ok;
}

}  // namespace lathe
