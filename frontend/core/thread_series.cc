/*
 * Holds the built-in thread tables and looks a series up by its name. Each table is a constant
 * array; kSeries gathers them as spans, and both all_series and find_series hand out views of that
 * one array, which stay valid for the whole run. Pitches are kept as text with their unit, so
 * whoever needs a number passes them through read_pitch first.
 */
#include "frontend/core/thread_series.h"

namespace frontend {
namespace {

// The tables of the standards, pitches in mm for metric and BA threads and
// in threads per inch for the inch series. The fine metric series lists its
// pitches by themselves; the Model Engineer series has its two pitches.

constexpr series_thread kMetricCoarse[] = {
    {"M1", "0.25mm"}, {"M1.2", "0.25mm"}, {"M1.6", "0.35mm"}, {"M2", "0.4mm"},  {"M2.5", "0.45mm"},
    {"M3", "0.5mm"},  {"M4", "0.7mm"},    {"M5", "0.8mm"},    {"M6", "1.0mm"},  {"M8", "1.25mm"},
    {"M10", "1.5mm"}, {"M12", "1.75mm"},  {"M14", "2.0mm"},   {"M16", "2.0mm"}, {"M20", "2.5mm"},
    {"M24", "3.0mm"}, {"M30", "3.5mm"},   {"M36", "4.0mm"},   {"M42", "4.5mm"}, {"M48", "5.0mm"},
    {"M56", "5.5mm"}, {"M64", "6.0mm"},
};
// Nothing ties a name to its pitch here, so a changed row needs both parts changed: "x1.25" goes
// with "1.25mm".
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
// Sizes may share a pitch, as the five from "1" to "1 1/2" do at 12 tpi, so a pitch does not
// identify a row.
constexpr series_thread kUnf[] = {
    {"#0", "80tpi"},    {"#1", "72tpi"},    {"#2", "64tpi"},    {"#3", "56tpi"},
    {"#4", "48tpi"},    {"#5", "44tpi"},    {"#6", "40tpi"},    {"#8", "36tpi"},
    {"#10", "32tpi"},   {"#12", "28tpi"},   {"1/4", "28tpi"},   {"5/16", "24tpi"},
    {"3/8", "24tpi"},   {"7/16", "20tpi"},  {"1/2", "20tpi"},   {"9/16", "18tpi"},
    {"5/8", "18tpi"},   {"3/4", "16tpi"},   {"7/8", "14tpi"},   {"1", "12tpi"},
    {"1 1/8", "12tpi"}, {"1 1/4", "12tpi"}, {"1 3/8", "12tpi"}, {"1 1/2", "12tpi"},
};
// Size names recur across tables with other pitches: "1/2" is 12 tpi here but 13 in kUnc. A name
// means something only together with its series.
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
// These are nominal pipe sizes, not thread diameters: the 1/4 thread is about 13 mm across.
constexpr series_thread kBsp[] = {
    {"1/16", "28tpi"}, {"1/8", "28tpi"},   {"1/4", "19tpi"},   {"3/8", "19tpi"},
    {"1/2", "14tpi"},  {"5/8", "14tpi"},   {"3/4", "14tpi"},   {"7/8", "14tpi"},
    {"1", "11tpi"},    {"1 1/4", "11tpi"}, {"1 1/2", "11tpi"}, {"2", "11tpi"},
};
// Counts per inch need not be whole: 11.5 tpi is a pitch of 25.4 / 11.5, about 2.209 mm.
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

// The order here is the order all_series gives. A new table has to be entered here to be found;
// its span takes the length from the array, so no count needs keeping.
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

// Compares byte for byte, so "unc" is found and "UNC" gives null. The pointer refers into kSeries
// and must not be freed.
const thread_series* find_series(std::string_view name) {
  for (const thread_series& s : kSeries)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace frontend
