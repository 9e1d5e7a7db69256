#include "frontend/core/threads/thread_series.h"

#include <optional>

#include "util/text.h"

namespace frontend {
namespace {

// The tables of the standards, pitches in mm for metric and BA threads and
// in threads per inch for the inch series. The fine metric series lists its
// pitches by themselves; the Model Engineer series has its two pitches.
// The coarse metric series has the sizes of first and second choice, by size.

constexpr series_thread kMetricCoarse[] = {
    {"M1", "0.25mm"},   {"M1.1", "0.25mm"}, {"M1.2", "0.25mm"}, {"M1.4", "0.3mm"},
    {"M1.6", "0.35mm"}, {"M1.8", "0.35mm"}, {"M2", "0.4mm"},    {"M2.2", "0.45mm"},
    {"M2.5", "0.45mm"}, {"M3", "0.5mm"},    {"M3.5", "0.6mm"},  {"M4", "0.7mm"},
    {"M4.5", "0.75mm"}, {"M5", "0.8mm"},    {"M6", "1.0mm"},    {"M7", "1.0mm"},
    {"M8", "1.25mm"},   {"M10", "1.5mm"},   {"M12", "1.75mm"},  {"M14", "2.0mm"},
    {"M16", "2.0mm"},   {"M18", "2.5mm"},   {"M20", "2.5mm"},   {"M22", "2.5mm"},
    {"M24", "3.0mm"},   {"M27", "3.0mm"},   {"M30", "3.5mm"},   {"M33", "3.5mm"},
    {"M36", "4.0mm"},   {"M39", "4.0mm"},   {"M42", "4.5mm"},   {"M45", "4.5mm"},
    {"M48", "5.0mm"},   {"M52", "5.0mm"},   {"M56", "5.5mm"},   {"M60", "5.5mm"},
    {"M64", "6.0mm"},
};
// These names are pitches, not sizes, and designation does not consult them: "M10x1.25" takes its
// pitch from its own text.
constexpr series_thread kMetricFine[] = {
    {"x0.2", "0.2mm"},   {"x0.25", "0.25mm"}, {"x0.35", "0.35mm"}, {"x0.5", "0.5mm"},
    {"x0.75", "0.75mm"}, {"x1.0", "1.0mm"},   {"x1.25", "1.25mm"}, {"x1.5", "1.5mm"},
    {"x2.0", "2.0mm"},   {"x3.0", "3.0mm"},
};
constexpr series_thread kUnc[] = {
    {"#1", "64tpi"},   {"#2", "56tpi"},   {"#3", "48tpi"},   {"#4", "40tpi"},   {"#5", "40tpi"},
    {"#6", "32tpi"},   {"#8", "32tpi"},   {"#10", "24tpi"},  {"#12", "24tpi"},  {"1/4", "20tpi"},
    {"5/16", "18tpi"}, {"3/8", "16tpi"},  {"7/16", "14tpi"}, {"1/2", "13tpi"},  {"9/16", "12tpi"},
    {"5/8", "11tpi"},  {"3/4", "10tpi"},  {"7/8", "9tpi"},   {"1", "8tpi"},     {"1 1/8", "7tpi"},
    {"1 1/4", "7tpi"}, {"1 3/8", "6tpi"}, {"1 1/2", "6tpi"}, {"1 3/4", "5tpi"}, {"2", "4.5tpi"},
};
constexpr series_thread kUnf[] = {
    {"#0", "80tpi"},    {"#1", "72tpi"},    {"#2", "64tpi"},    {"#3", "56tpi"},
    {"#4", "48tpi"},    {"#5", "44tpi"},    {"#6", "40tpi"},    {"#8", "36tpi"},
    {"#10", "32tpi"},   {"#12", "28tpi"},   {"1/4", "28tpi"},   {"5/16", "24tpi"},
    {"3/8", "24tpi"},   {"7/16", "20tpi"},  {"1/2", "20tpi"},   {"9/16", "18tpi"},
    {"5/8", "18tpi"},   {"3/4", "16tpi"},   {"7/8", "14tpi"},   {"1", "12tpi"},
    {"1 1/8", "12tpi"}, {"1 1/4", "12tpi"}, {"1 3/8", "12tpi"}, {"1 1/2", "12tpi"},
};
constexpr series_thread kBsw[] = {
    {"1/16", "60tpi"}, {"3/32", "48tpi"}, {"1/8", "40tpi"},  {"5/32", "32tpi"},  {"3/16", "24tpi"},
    {"7/32", "24tpi"}, {"1/4", "20tpi"},  {"5/16", "18tpi"}, {"3/8", "16tpi"},   {"7/16", "14tpi"},
    {"1/2", "12tpi"},  {"9/16", "12tpi"}, {"5/8", "11tpi"},  {"11/16", "11tpi"}, {"3/4", "10tpi"},
    {"7/8", "9tpi"},   {"1", "8tpi"},     {"1 1/8", "7tpi"}, {"1 1/4", "7tpi"},  {"1 1/2", "6tpi"},
    {"1 3/4", "5tpi"}, {"2", "4.5tpi"},
};
constexpr series_thread kBsf[] = {
    {"3/16", "32tpi"}, {"7/32", "28tpi"}, {"1/4", "26tpi"},   {"9/32", "26tpi"},
    {"5/16", "22tpi"}, {"3/8", "20tpi"},  {"7/16", "18tpi"},  {"1/2", "16tpi"},
    {"9/16", "16tpi"}, {"5/8", "14tpi"},  {"11/16", "14tpi"}, {"3/4", "12tpi"},
    {"7/8", "11tpi"},  {"1", "10tpi"},    {"1 1/8", "9tpi"},  {"1 1/4", "9tpi"},
};
constexpr series_thread kBsp[] = {
    {"1/16", "28tpi"}, {"1/8", "28tpi"},   {"1/4", "19tpi"},   {"3/8", "19tpi"},
    {"1/2", "14tpi"},  {"5/8", "14tpi"},   {"3/4", "14tpi"},   {"7/8", "14tpi"},
    {"1", "11tpi"},    {"1 1/4", "11tpi"}, {"1 1/2", "11tpi"}, {"2", "11tpi"},
};
constexpr series_thread kNpt[] = {
    {"1/16", "27tpi"},    {"1/8", "27tpi"}, {"1/4", "18tpi"},  {"3/8", "18tpi"},
    {"1/2", "14tpi"},     {"3/4", "14tpi"}, {"1", "11.5tpi"},  {"1 1/4", "11.5tpi"},
    {"1 1/2", "11.5tpi"}, {"2", "11.5tpi"}, {"2 1/2", "8tpi"},
};
constexpr series_thread kBa[] = {
    {"0BA", "1.0mm"},  {"1BA", "0.9mm"},  {"2BA", "0.81mm"},  {"3BA", "0.73mm"},
    {"4BA", "0.66mm"}, {"5BA", "0.59mm"}, {"6BA", "0.53mm"},  {"7BA", "0.48mm"},
    {"8BA", "0.43mm"}, {"9BA", "0.39mm"}, {"10BA", "0.35mm"},
};
constexpr series_thread kMe[] = {
    {"ME 32", "32tpi"},
    {"ME 40", "40tpi"},
};

// The names are keys as well as labels. designation dereferences what find_series returns for
// "metric-coarse", "ba", "me" and the names in kInchSeries, so each of those must keep an entry
// here. The order is the one series_names shows.
constexpr thread_series kSeries[] = {
    {"metric-coarse", kMetricCoarse},
    {"metric-fine", kMetricFine},
    {"unc", kUnc},
    {"unf", kUnf},
    {"bsw", kBsw},
    {"bsf", kBsf},
    {"bsp", kBsp},
    {"npt", kNpt},
    {"ba", kBa},
    {"me", kMe},
};

}  // namespace

std::span<const thread_series> all_series() { return kSeries; }

std::string series_names() {
  std::string names;
  for (const thread_series& s : all_series()) {
    if (!names.empty()) names += ", ";
    names += s.name;
  }
  return names;
}

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// has nothing to free.
const thread_series* find_series(std::string_view name) {
  for (const thread_series& s : kSeries)
    if (util::equal_ignoring_case(s.name, name)) return &s;
  return nullptr;
}

// Designations: a size of a series as people write it.
namespace {

using util::trim;

// The series whose sizes are written "1/4 UNC", by their names.
constexpr std::string_view kInchSeries[] = {"unc", "unf", "bsw", "bsf", "bsp", "npt"};

// Changes ASCII letters only and so does not depend on the locale; "unc" becomes "UNC".
std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number of the size forms, as a double: "6", "1.6", "3/8".
std::optional<double> plain_size(std::string_view s) {
  // Letting only digits, "." and "/" through keeps signs, blanks and units away from read_number,
  // so "1.5mm" is no size. The empty text needs its own test, because find_first_not_of finds
  // nothing wrong in it.
  if (s.empty() || s.find_first_not_of("0123456789./") != std::string_view::npos)
    return std::nullopt;
  const number_reading r = read_number(s);
  if (r.error != number_error::none) return std::nullopt;
  return r.value.value;
}

// A size numbered in whole numbers from 0, as BA sizes are: "2" of "2BA",
// "0" of "0BA".
std::optional<double> size_number(std::string_view s) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // A text of zeros alone is answered here, so "0BA" does not hang on how read_number treats a
  // zero.
  if (s.find_first_not_of('0') == std::string_view::npos) return 0.0;
  return plain_size(s);
}

// "3/8" of whole numbers, or a number alone.
std::optional<double> inch_fraction(std::string_view s) {
  const size_t slash = s.find('/');
  // A decimal point on either side of the slash is refused, as in "1.5/8", while a decimal without
  // a slash still passes to plain_size.
  if (slash != std::string_view::npos && (s.substr(0, slash).find('.') != std::string_view::npos ||
                                          s.substr(slash + 1).find('.') != std::string_view::npos))
    return std::nullopt;
  return plain_size(s);
}

// An inch size as a diameter in inches: "1/4", "1 1/8", "2", or a number
// gauge "#10" (0.060 + 0.013 N inch).
std::optional<double> inch_size(std::string_view s) {
  s = trim(s);
  // Gauge sizes land on the same inch scale as the fractions: "#10" gives 0.060 + 0.130 = 0.190,
  // which lies between 3/16 (0.1875) and 1/4. That lets look_up name neighbours across the two
  // spellings.
  if (!s.empty() && s[0] == '#') {
    const std::string_view n = s.substr(1);
    if (n.empty() || n.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    // At most three digits keeps std::stoi within int, so it cannot throw here.
    if (n.size() > 3) return std::nullopt;
    return 0.060 + 0.013 * std::stoi(std::string(n));
  }
  // The first blank splits whole inches from the fraction: "1 1/8" gives 1 + 0.125 = 1.125.
  const size_t blank = s.find(' ');
  if (blank == std::string_view::npos) return inch_fraction(s);
  const auto whole = plain_size(s.substr(0, blank));
  const auto part = inch_fraction(trim(s.substr(blank + 1)));
  // The whole part must be digits only and the rest below 1, so "1/2 1/4" and "1 9/8" are refused
  // rather than summed.
  if (!whole || !part || s.substr(0, blank).find_first_of("./") != std::string_view::npos ||
      *part >= 1.0)
    return std::nullopt;
  return *whole + *part;
}

// How a series writes a size and where the size sits among its others.
struct size_kind {
  // A larger value sorts later in look_up, and nullopt means the text does not have this family's
  // form. Typed sizes and table names both go through this function, which is what makes them
  // comparable.
  std::optional<double> (*value)(std::string_view name);  // the table's name to its value
  std::string (*shown)(std::string_view name, std::string_view series);
};

std::optional<double> metric_value(std::string_view name) {
  if (name.empty() || (name[0] != 'M' && name[0] != 'm')) return std::nullopt;
  return plain_size(name.substr(1));
}
std::optional<double> ba_value(std::string_view name) {
  // Larger numbers are smaller threads.
  if (!util::ends_with_ignoring_case(name, "BA")) return std::nullopt;
  const auto n = size_number(trim(name.substr(0, name.size() - 2)));
  if (!n) return std::nullopt;
  return -*n;
}
std::optional<double> me_value(std::string_view name) {
  if (!util::starts_with_ignoring_case(name, "ME")) return std::nullopt;
  const std::string_view n = trim(name.substr(2));
  if (n.empty() || n.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return plain_size(n);
}
std::optional<double> fine_value(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'x' && name[0] != 'X')) return std::nullopt;
  return plain_size(name.substr(1));
}
std::string name_as_is(std::string_view name, std::string_view) { return std::string(name); }
std::string name_with_series(std::string_view name, std::string_view series) {
  return std::string(name) + " " + upper(series);
}

constexpr size_kind kMetric{metric_value, name_as_is};
constexpr size_kind kBaKind{ba_value, name_as_is};
constexpr size_kind kMeKind{me_value, name_as_is};
constexpr size_kind kInchKind{inch_size, name_with_series};
constexpr size_kind kFineKind{fine_value, name_as_is};

// The size `size` of `series`: its thread, or the known sizes either side.
thread_reading look_up(const thread_series& series, const size_kind& kind, std::string_view size) {
  thread_reading r;
  const auto v = kind.value(size);
  if (!v) {
    r.error = pitch_error::malformed;
    return r;
  }
  // One pass looks for an equal size and meanwhile keeps the closest one on each side, so the
  // result does not depend on the order of the table.
  const series_thread* below = nullptr;
  const series_thread* above = nullptr;
  double below_v = 0.0, above_v = 0.0;
  for (const series_thread& t : series.threads) {
    const auto tv = kind.value(t.name);
    if (!tv) continue;
    // Sizes match by value, not by spelling, and the result carries the table's spelling: "M6.0"
    // is shown as "M6".
    if (*tv == *v) {
      r = thread_reading{};
      // The error of this reading is not passed on, so a table entry must hold a pitch text that
      // read_pitch accepts.
      const pitch_reading p = read_pitch(t.pitch);
      r.value = p.value;
      r.name = kind.shown(t.name, series.name);
      return r;
    }
    // The null tests let the first candidate in whatever its value. Without them the starting 0.0
    // would shut out every BA size below, as -3 > 0.0 is false, and every metric size above.
    if (*tv < *v && (!below || *tv > below_v)) below = &t, below_v = *tv;
    if (*tv > *v && (!above || *tv < above_v)) above = &t, above_v = *tv;
  }
  // malformed together with a filled `nearest` marks a known form with an unknown size, which
  // read_thread relies on. Past the end of a table there is one neighbour only: "M65" names just
  // "M64".
  r.error = pitch_error::malformed;
  if (below) r.nearest.push_back(kind.shown(below->name, series.name));
  if (above) r.nearest.push_back(kind.shown(above->name, series.name));
  return r;
}

// A thread of `amount` in `unit`, shown as `name`.
thread_reading with_pitch(std::string_view amount, pitch_unit unit, std::string name) {
  // A number that cannot be read leaves `nearest` empty, so read_thread falls back to the error of
  // the plain pitch reading.
  thread_reading r;
  const number_reading n = read_number(amount);
  if (n.error != number_error::none) {
    r.error = pitch_error::malformed;
    return r;
  }
  r.value = pitch{unit, n.value};
  r.name = std::move(name);
  return r;
}

// "1/4-20": an inch size and its threads per inch.
std::optional<thread_reading> size_and_tpi(std::string_view text, std::string_view suffix) {
  const size_t dash = text.rfind('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view size = trim(text.substr(0, dash));
  const std::string_view tpi = trim(text.substr(dash + 1));
  // "0-80", as "2-56" is read: the gauge #0 without its "#".
  const bool gauge_zero = !size.empty() && size.find_first_not_of('0') == std::string_view::npos;
  if ((!gauge_zero && !inch_size(size)) || !plain_size(tpi)) return std::nullopt;
  std::string name = std::string(size) + "-" + std::string(tpi);
  if (!suffix.empty()) name += " " + upper(suffix);
  return with_pitch(tpi, pitch_unit::tpi, std::move(name));
}

bool same_pitch(const pitch& a, const pitch& b) {
  return a.unit == b.unit && a.amount.value == b.amount.value;
}

// "1/4-28 UNC", `given` read from `size_and_pitch` ("1/4-28"): taken when
// the pitch is the series' own for the size, else refused, naming that
// one; a size the series lacks names its nearest.
thread_reading against_series(const thread_series& series, thread_reading given,
                              std::string_view size_and_pitch) {
  const std::string size(trim(size_and_pitch.substr(0, size_and_pitch.rfind('-'))));
  thread_reading own = look_up(series, kInchKind, size);
  // A gauge may be written without its "#": "2-56 UNC" is #2, "2-4.5 UNC"
  // the 2 inch size.
  if (size.find_first_not_of("0123456789") == std::string::npos) {
    const thread_reading gauge = look_up(series, kInchKind, "#" + size);
    if (gauge.error == pitch_error::none &&
        (own.error != pitch_error::none || same_pitch(gauge.value, given.value)))
      own = gauge;
  }
  if (own.error != pitch_error::none || same_pitch(own.value, given.value)) {
    return own.error != pitch_error::none ? own : given;
  }
  thread_reading refused;
  refused.error = pitch_error::malformed;
  refused.series_thread = own.name;
  refused.series_pitch = own.value;
  refused.name = given.name.substr(0, given.name.rfind(' '));
  return refused;
}

// "#1", "1/4": a size without its series. A gauge ("#0") that one series
// alone has is that one's; a fraction might be a pitch without its unit
// ("3/32"), so it is refused as a gauge of several series is, naming each
// series' thread of that size.
std::optional<thread_reading> without_series(std::string_view text) {
  if (text.find_first_of("#/") == std::string_view::npos || !inch_size(text)) return std::nullopt;
  std::vector<thread_reading> found;
  for (std::string_view series : kInchSeries) {
    thread_reading r = look_up(*find_series(series), kInchKind, text);
    if (r.error == pitch_error::none) found.push_back(std::move(r));
  }
  if (found.empty()) return std::nullopt;
  if (found.size() == 1 && text[0] == '#') return found[0];
  thread_reading refused;
  refused.error = pitch_error::malformed;
  for (const thread_reading& r : found) refused.series_forms.push_back(r.name);
  return refused;
}

std::optional<thread_reading> designation(std::string_view text) {
  text = trim(text);
  if (text.size() < 2) return std::nullopt;
  // Metric: "M6", "M10x1.25".
  if ((text[0] == 'M' || text[0] == 'm') && (is_digit(text[1]) || text[1] == '.')) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
      if (!plain_size(text.substr(1))) return std::nullopt;
      return look_up(*find_series("metric-coarse"), kMetric, text);
    }
    const std::string_view size = trim(text.substr(1, x - 1));
    const std::string_view step = trim(text.substr(x + 1));
    if (!plain_size(size) || !plain_size(step)) return std::nullopt;
    return with_pitch(step, pitch_unit::mm, "M" + std::string(size) + "x" + std::string(step));
  }
  // A fine metric pitch as a chart names its row: "x0.75".
  if (fine_value(text)) return look_up(*find_series("metric-fine"), kFineKind, text);
  if (ba_value(text)) return look_up(*find_series("ba"), kBaKind, text);
  if (me_value(text)) return look_up(*find_series("me"), kMeKind, text);
  // "1/4 UNC", "1/4-20 UNC", and as well with no blank before the series:
  // "1/2BSW".
  for (std::string_view series : kInchSeries) {
    if (!util::ends_with_ignoring_case(text, series)) continue;
    const std::string_view size = trim(text.substr(0, text.size() - series.size()));
    if (auto r = size_and_tpi(size, series))
      return against_series(*find_series(series), std::move(*r), size);
    if (!inch_size(size)) return std::nullopt;
    return look_up(*find_series(series), kInchKind, size);
  }
  if (auto r = size_and_tpi(text, "")) return r;
  return without_series(text);
}

}  // namespace

thread_reading read_thread(std::string_view text) {
  text = util::trim(text);
  thread_reading r;
  const pitch_reading p = read_pitch(text);
  r.error = p.error;
  r.value = p.value;
  if (p.error != pitch_error::malformed && p.error != pitch_error::no_unit) return r;
  if (auto d = designation(text)) {
    if (d->error == pitch_error::none || !d->nearest.empty() || !d->series_thread.empty() ||
        !d->series_forms.empty())
      return *d;
  }
  return r;
}

}  // namespace frontend
