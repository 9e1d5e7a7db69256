#include "frontend/core/stock/gear_file.h"

#include <algorithm>

#include "common/gear_lines.h"
#include "util/chars.h"
#include "util/edits.h"
#include "util/text.h"

namespace frontend {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kShownLength = 40;
// No header key is longer: a colon further on is no header's.
constexpr size_t kLongestKey = 32;

using util::quoted;

// The next line of `text`, without its line end (LF, CR LF or CR alone), taken off `text`.
std::string_view next_line(std::string_view& text) {
  const size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  if (end == std::string_view::npos) {
    text = {};
  } else {
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return line;
}

// The line as the grammar sees it: its text up to a NUL, trimmed. The classic
// reader's line ends at a NUL too, so both find the same start marker.
std::string_view visible(std::string_view line) {
  return util::trim(line.substr(0, line.find('\0')));
}

// The line as a warning shows it: at most kShownLength characters, each
// control character and each byte that is no UTF-8 as "?", in quotes.
std::string shown(std::string_view line) { return quoted(util::printable(line, kShownLength)); }

// A whole number of decimal digits only, at most `most`; nothing when it is
// none or larger.
std::optional<int> digits_value(std::string_view digits, int most) {
  if (digits.empty()) return std::nullopt;
  long v = 0;
  for (char c : digits) {
    if (!util::is_digit(c)) return std::nullopt;
    v = std::min<long>(v * 10 + (c - '0'), long{most} + 1);
  }
  if (v > most) return std::nullopt;
  return static_cast<int>(v);
}

// Gears of one size, as a line or an item gives them.
struct gear_run {
  int teeth = 0;
  int count = 1;
};

// The least tooth count that a side of "AxB" may be; a side below it is
// the count of gears.
constexpr int kLeastTeethBesideCount = 10;

// The digits at the start of `text`, taken off it.
std::string_view take_digits(std::string_view& text) {
  size_t end = 0;
  while (end < text.size() && util::is_digit(text[end])) ++end;
  const std::string_view digits = text.substr(0, end);
  text.remove_prefix(end);
  return digits;
}

// Whether `text` (trimmed at its start) is an "x" before a number, blanks
// between or not: the "xB" of "AxB". A lone "x" counts, to be refused.
bool is_times(std::string_view text) {
  if (text.empty() || (text[0] != 'x' && text[0] != 'X')) return false;
  const std::string_view after = util::trim(text.substr(1));
  // "x" alone, "x 2" and "x2" are; "xmas" and "x-ray" are words of a remark.
  return after.empty() || util::is_digit(after[0]) || util::is_space(text[1]);
}

// Whether the number just read ends where it should: at a blank or the end.
bool ends_here(std::string_view rest) { return rest.empty() || util::is_space(rest[0]); }

// The gears of "A x B", `a` and `b` its sides: the side under
// kLeastTeethBesideCount the count, the other the teeth; nothing when
// neither or both are under it, or the teeth are beyond the limit.
std::optional<gear_run> counted_gears(std::string_view a, std::string_view b) {
  // A side beyond the tooth limit is kept as one more than it.
  const int left = digits_value(a, common::kMaxTeeth).value_or(common::kMaxTeeth + 1);
  const int right = digits_value(b, common::kMaxTeeth).value_or(common::kMaxTeeth + 1);
  const bool left_counts = left < kLeastTeethBesideCount;
  if (left_counts == (right < kLeastTeethBesideCount)) return std::nullopt;
  const gear_run g = left_counts ? gear_run{right, left} : gear_run{left, right};
  if (g.count == 0 || g.teeth > common::kMaxTeeth) return std::nullopt;
  return g;
}

// The gears of `field`: a tooth count, or "AxB" (blanks around the x or
// not; see counted_gears); with `remark`, any other words after them are a
// remark, but no second "xN". `counted` is set when the field begins as
// "AxB" does, read or not.
std::optional<gear_run> read_gears(std::string_view field, bool remark, bool& counted) {
  std::string_view rest = util::trim(field);
  const std::string_view a = take_digits(rest);
  counted = !a.empty() && is_times(util::trim(rest));
  if (a.empty()) return std::nullopt;
  gear_run g;
  if (counted) {
    rest = util::trim(util::trim(rest).substr(1));
    const std::string_view b = take_digits(rest);
    if (b.empty() || !ends_here(rest)) return std::nullopt;
    const std::optional<gear_run> run = counted_gears(a, b);
    if (!run) return std::nullopt;
    g = *run;
    rest = util::trim(rest);
    // "3x40 x2": which is the count of what?
    if (is_times(rest)) return std::nullopt;
  } else {
    const std::optional<int> teeth = digits_value(a, common::kMaxTeeth);
    if (!teeth || *teeth == 0 || !ends_here(rest)) return std::nullopt;
    g.teeth = *teeth;
    rest = util::trim(rest);
  }
  if (!remark && !rest.empty()) return std::nullopt;
  return g;
}

// The keys of a header line beside the others (the profile's).
constexpr std::string_view kListKeys[] = {"leadscrew", "fixed"};

// Whether `key` (lower case) is a header key: the list's own or one of
// `others`.
bool is_header_key(std::string_view key, const header_reader* others) {
  for (std::string_view own : kListKeys)
    if (key == own) return true;
  return others && others->is_key(key);
}

// The key of a header line, in lower case, when `line` is one.
std::optional<std::string> header_key(std::string_view line, const header_reader* others) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon > kLongestKey) return std::nullopt;
  std::string key = util::lower(util::trim(line.substr(0, colon)));
  if (is_header_key(key, others)) return key;
  return std::nullopt;
}

// Whether `head` is one word: letters, digits, "-" and "_", not empty.
bool is_word(std::string_view head) {
  if (head.empty()) return false;
  for (char c : head)
    if (!util::is_digit(c) && !(c >= 'a' && c <= 'z') && c != '-' && c != '_') return false;
  return true;
}

// The header key that `word` (lower case, no key itself) is near enough to
// be that key misspelt; of keys equally near, the list's own first.
std::optional<std::string_view> misspelt_key(std::string_view word, const header_reader* others) {
  std::optional<std::string_view> nearest;
  std::size_t least = SIZE_MAX;
  const std::optional<std::string_view> profile =
      others ? others->nearest(word) : std::optional<std::string_view>();
  for (std::string_view key : kListKeys)
    if (const std::optional<std::size_t> e = util::edits_to_name(word, key); e && *e < least) {
      least = *e;
      nearest = key;
    }
  if (profile && *util::edits_to_name(word, *profile) < least) nearest = profile;
  return nearest;
}

// The most words a key without its hyphens is written in ("stud reach").
constexpr int kMostKeyWords = 3;

bool is_key_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

// Whether `s` begins as a value does: a digit, or a sign or point before one.
bool begins_a_value(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+' || s[0] == '.')) s.remove_prefix(1);
  return !s.empty() && util::is_digit(s[0]);
}

// The header line `line` would be with its key's colon, when it begins with
// a key (or one misspelt) in up to three words, then "=" or not, then a
// value: "clearance 5 mm", "clearance= 5 mm", "stud reach 45 to 150 mm" give
// "clearance: 5 mm" and "stud-reach: 45 to 150 mm".
std::optional<std::string> with_its_colon(std::string_view line, const header_reader* others) {
  std::string_view rest = util::trim(line);
  std::string head;
  for (int words = 0; words < kMostKeyWords; ++words) {
    std::size_t end = 0;
    while (end < rest.size() && is_key_letter(rest[end])) ++end;
    if (end == 0) return std::nullopt;
    head += (head.empty() ? "" : "-") + util::lower(rest.substr(0, end));
    rest = util::trim(rest.substr(end));
    const bool equals = !rest.empty() && rest[0] == '=';
    if (equals) rest = util::trim(rest.substr(1));
    if (!begins_a_value(rest)) {
      if (equals) return std::nullopt;
      continue;
    }
    std::optional<std::string_view> key;
    if (is_header_key(head, others))
      key = head;
    else
      key = misspelt_key(head, others);
    if (!key) return std::nullopt;
    return std::string(*key) + ": " + std::string(rest);
  }
  return std::nullopt;
}

// Why the line `line` before the start marker, which is no header line, is
// refused, after the line itself: it gives a key's value without the colon,
// its head is a key misspelt, or, in a profile (`profile`), any other one
// word before a colon. Nothing for free text (a remark).
std::optional<std::string> refused_head(std::string_view line, bool profile,
                                        const header_reader* others) {
  if (const std::optional<std::string> meant = with_its_colon(line, others))
    return " gives a value without a key's colon; did you mean " + shown(*meant) + "?";
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon > kLongestKey) return std::nullopt;
  const std::string head = util::lower(util::trim(line.substr(0, colon)));
  if (const std::optional<std::string_view> meant = misspelt_key(head, others))
    return " has no key " + quoted(head) + "; did you mean " + std::string(*meant) + "?";
  if (profile && is_word(head))
    return " has no key " + quoted(head) + " of a profile; a remark begins with no \"word:\"";
  return std::nullopt;
}

// What reading the lines has found so far.
struct reading {
  const std::string& name;
  const gear_file_rules& rules;
  gear_file& out;
  std::vector<std::string>& warnings;
  int refused = 0;  // lines that refuse the list
  bool refused_header = false;
  int headers = 0;  // header lines read
  int remarks = 0;  // lines of free text, blank ones left out
  bool leadscrew_seen = false, fixed_seen = false;
  long gears = 0;

  std::string where(int number) const { return name + ":" + std::to_string(number) + ": "; }

  void refuse_header(std::string text) {
    warnings.push_back(std::move(text));
    ++refused;
    refused_header = true;
  }

  void refuse_gear_line(int number, std::string_view line, std::string_view why) {
    if (rules.lenient) {
      warnings.push_back(where(number) + shown(line) + " " + std::string(why) + "; line left out");
      return;
    }
    warnings.push_back(where(number) + shown(line) + " " + std::string(why));
    ++refused;
  }

  // A header line `line` with its key `key`; `raw` is the line with what
  // follows a NUL.
  void header(int number, const std::string& key, std::string_view line, std::string_view raw) {
    const std::string at = where(number);
    ++headers;
    if (raw.find('\0') != std::string_view::npos)
      return refuse_header(at + shown(util::trim(raw)) + " holds a NUL byte");
    std::string_view value = util::trim(line.substr(line.find(':') + 1));
    value = util::trim(value.substr(0, value.find(';')));
    if (key == "leadscrew") {
      if (leadscrew_seen)
        return refuse_header(at + shown(line) + " gives the leadscrew a second time");
      leadscrew_seen = true;
      const pitch_reading r = read_pitch(value, true);
      if (r.error != pitch_error::none)
        return refuse_header(at + shown(line) + " is not a leadscrew pitch in mm or tpi");
      out.leadscrew = r.value;
    } else if (key == "fixed") {
      if (fixed_seen)
        return refuse_header(at + shown(line) + " gives the fixed gearing a second time");
      fixed_seen = true;
      const number_reading r = read_number(value);
      if (r.error != number_error::none)
        return refuse_header(at + shown(line) + " is not a positive ratio such as 0.5 or 1/2");
      out.fixed = r.value;
    } else if (const status read = rules.others->read(key, value); !read.ok()) {
      refuse_header(at + read.message);
    }
  }

  // A gear line; false when the list holds more gears than it may.
  bool gear(int number, std::string_view line, std::string_view raw) {
    if (raw.find('\0') != std::string_view::npos) {
      refuse_gear_line(number, util::trim(raw), "holds a NUL byte");
      return true;
    }
    if (const std::optional<compound_part> c = read_compound(common::first_field(line))) {
      gears += 2;
      if (gears > common::kMaxFrontEndGears) return false;
      out.teeth.insert(out.teeth.end(), {c->first, c->second});
      out.compounds.push_back(*c);
      return true;
    }
    bool counted = false;
    const std::optional<gear_run> g = read_gears(common::first_field(line), true, counted);
    if (!g) {
      refuse_gear_line(number, line,
                       counted ? "is not gears of one size such as 2x40 (the count under 10, the "
                                 "teeth 10 or more)"
                               : "is not a positive whole tooth count");
      return true;
    }
    gears += g->count;
    if (gears > common::kMaxFrontEndGears) return false;
    out.teeth.insert(out.teeth.end(), static_cast<size_t>(g->count), g->teeth);
    return true;
  }
};

}  // namespace

gear_file_reading parse_gear_file(std::string_view text, const std::string& name,
                                  const gear_file_rules& rules) {
  gear_file out;
  std::vector<std::string> warnings;
  const auto refuse = [&warnings](std::string why) {
    return gear_file_reading{status::input(std::move(why)), std::move(warnings)};
  };
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  text = text.substr(0, text.find(kCtrlZ));

  for (std::string_view rest = text; !rest.empty() && !out.marked;)
    out.marked = common::holds_start_marker(visible(next_line(rest)));
  // Without a start marker, the list is all gear lines (and header lines).
  common::gear_line_scanner lines(!out.marked && !rules.headers_only);
  reading r{name, rules, out, warnings};
  for (int number = 1; !text.empty(); ++number) {
    const std::string_view raw = next_line(text);
    const std::string_view line = visible(raw);
    const common::line_kind kind = lines.next(line);
    if (kind == common::line_kind::end_marker) break;
    if (kind != common::line_kind::before_data && kind != common::line_kind::gear) continue;
    const bool header_here = kind == common::line_kind::before_data || !out.marked;
    const std::optional<std::string> key = header_key(line, rules.others);
    if (header_here && key) {
      r.header(number, *key, line, raw);
      continue;
    }
    if (kind == common::line_kind::before_data) {
      if (const std::optional<std::string> why =
              refused_head(line, rules.headers_only, rules.others)) {
        r.refuse_header(r.where(number) + shown(line) + *why);
        continue;
      }
      if (!line.empty()) ++r.remarks;
      if (out.title.empty() && !line.empty()) out.title = std::string(line);
      continue;
    }
    if (kind != common::line_kind::gear || rules.headers_only) continue;
    if (key) {
      r.refuse_gear_line(number, line, "is a header line; header lines stand before STARTOFDATA");
      continue;
    }
    if (!r.gear(number, line, raw))
      return refuse("the gear list " + util::quoted_name(name) + " holds more than " +
                    std::to_string(common::kMaxFrontEndGears) + " gears");
  }
  std::stable_sort(out.teeth.begin(), out.teeth.end());

  if (r.refused > 0) {
    std::string m = (rules.headers_only ? "the profile " : "the gear list ") +
                    util::quoted_name(name) + " is refused: " + std::to_string(r.refused) +
                    (r.refused == 1 ? " line" : " lines") + " cannot be read";
    if (!r.refused_header)
      m += out.marked ? " (--lenient leaves such gear lines out)"
                      : " (free text belongs before a line STARTOFDATA; --lenient leaves such "
                        "lines out)";
    return refuse(m);
  }
  if (!rules.headers_only && out.teeth.empty())
    return refuse("no usable gear in the gear list " + util::quoted_name(name));
  if (rules.headers_only && r.headers == 0)
    return refuse("the profile " + util::quoted_name(name) + " gives no profile line: " +
                  (r.remarks == 0 ? std::string("it is empty")
                                  : "of its lines, " + std::to_string(r.remarks) +
                                        (r.remarks == 1 ? " is a remark" : " are remarks")) +
                  "; a profile needs " +
                  std::string(rules.others ? rules.others->needed() : "its lines"));
  return {std::move(out), std::move(warnings)};
}

outcome<gear_file> read_teeth_list(std::string_view list, std::string_view what) {
  gear_file out;
  std::vector<int>& teeth = out.teeth;
  long gears = 0;
  for (;;) {
    const size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    bool counted = false;
    // A compound part, as a gear line names it: two gears, one part.
    const std::optional<compound_part> c = read_compound(util::trim(item));
    const std::optional<gear_run> g = c ? gear_run{c->first, 2} : read_gears(item, false, counted);
    if (!g)
      return status::usage(std::string(what) + " " + quoted(item) +
                           ": not a tooth count from 1 to " + std::to_string(common::kMaxTeeth) +
                           " (two gears of 20: 2x20; a compound part: 127/120)");
    gears += g->count;
    if (gears > common::kMaxFrontEndGears)
      return status::usage(std::string(what) + ": more than " +
                           std::to_string(common::kMaxFrontEndGears) + " gears");
    if (c) {
      teeth.insert(teeth.end(), {c->first, c->second});
      out.compounds.push_back(*c);
    } else {
      teeth.insert(teeth.end(), static_cast<size_t>(g->count), g->teeth);
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  std::sort(teeth.begin(), teeth.end());
  return out;
}

}  // namespace frontend
