/*
 * Checks the thread tables and the reader that turns what a user types into a pitch. The first two
 * tests hold the tables to fixed counts, units and positions. The rest go through read_thread:
 * designations it accepts, sizes it doesn't know, chart labels, series words that clash with the
 * pitch, and text it refuses. An unknown size and a clash both come back as malformed, so the
 * tests also look at the reading's other fields, which tell the two apart and carry the
 * suggestions.
 */
#include "frontend/core/threads/thread_series.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/core/threads/pitch.h"

namespace frontend {
namespace {

TEST(ThreadSeries, EveryPitchReadsAndTheTablesAreWhole) {
  // Row count and pitch unit by series name. A thread added to a table, or a new series, needs its
  // number changed here too.
  const std::map<std::string, std::pair<size_t, pitch_unit>> expected = {
      {"metric-coarse", {37, pitch_unit::mm}},
      {"metric-fine", {10, pitch_unit::mm}},
      {"unc", {25, pitch_unit::tpi}},
      {"unf", {24, pitch_unit::tpi}},
      {"bsw", {22, pitch_unit::tpi}},
      {"bsf", {16, pitch_unit::tpi}},
      {"bsp", {12, pitch_unit::tpi}},
      {"npt", {11, pitch_unit::tpi}},
      {"ba", {11, pitch_unit::mm}},
      {"me", {2, pitch_unit::tpi}},
  };
  ASSERT_EQ(all_series().size(), expected.size());
  for (const thread_series& s : all_series()) {
    SCOPED_TRACE(std::string(s.name));
    // Must stop the test on a name that isn't in the map, since at() on the next line would throw.
    ASSERT_EQ(expected.count(std::string(s.name)), 1u);
    const auto [count, unit] = expected.at(std::string(s.name));
    EXPECT_EQ(s.threads.size(), count);
    for (const series_thread& t : s.threads) {
      // The tables hold pitches as text, so each one goes through the parser here. A mistyped
      // entry, or one in the wrong unit for its series, is reported by its thread name.
      const pitch_reading r = read_pitch(t.pitch);
      EXPECT_EQ(r.error, pitch_error::none) << t.name;
      EXPECT_EQ(r.value.unit, unit) << t.name;
      EXPECT_TRUE(r.value.amount.exact) << t.name;
    }
    // Compares addresses, so the lookup has to return the table's own entry and not an equal one.
    // Two series sharing a name would also fail here, as one lookup can't return both.
    EXPECT_EQ(find_series(s.name), &s);
  }
  // Names in any case.
  EXPECT_EQ(find_series("UNC"), find_series("unc"));
  EXPECT_EQ(find_series("Metric-Fine"), find_series("metric-fine"));
  EXPECT_EQ(find_series(""), nullptr);
  // The whole name must match; a known name with a letter added finds nothing.
  EXPECT_EQ(find_series("uncx"), nullptr);
}

TEST(ThreadSeries, SpotChecks) {
  // The indexes are table positions, so a row inserted earlier shifts them. Index 24 is the last
  // of the 25 unc rows, and 36 the last of the 37 metric-coarse rows.
  const thread_series* unc = find_series("unc");
  EXPECT_EQ(unc->threads[0].name, "#1");
  EXPECT_EQ(unc->threads[19].name, "1 1/8");
  EXPECT_EQ(unc->threads[19].pitch, "7tpi");
  EXPECT_EQ(unc->threads[24].pitch, "4.5tpi");
  const thread_series* m = find_series("metric-coarse");
  EXPECT_EQ(m->threads[17].name, "M10");
  EXPECT_EQ(m->threads[17].pitch, "1.5mm");
  // The sizes of second choice among the others, by size.
  EXPECT_EQ(m->threads[1].name, "M1.1");
  EXPECT_EQ(m->threads[21].name, "M18");
  EXPECT_EQ(m->threads[21].pitch, "2.5mm");
  EXPECT_EQ(m->threads[35].name, "M60");
  EXPECT_EQ(m->threads[36].name, "M64");
  EXPECT_EQ(find_series("npt")->threads[10].name, "2 1/2");
  EXPECT_EQ(find_series("npt")->threads[6].pitch, "11.5tpi");
  EXPECT_EQ(find_series("ba")->threads[2].pitch, "0.81mm");
}

TEST(ReadThread, DesignationsAsPeopleWriteThem) {
  struct designation_case {
    const char* text;
    const char* name;   // as shown
    const char* pitch;  // as described
  };
  // The name comes back in a settled spelling, not as typed: "M6.0" gives "M6" and "X1" gives
  // "x1.0". A size with its own pitch gains no series, so "1/4-20" stays as it is, though unc has
  // that very thread.
  const designation_case cases[] = {
      {"M6", "M6", "1 mm"},
      {"m6", "M6", "1 mm"},
      {"M1.6", "M1.6", "0.35 mm"},
      // Sizes of second choice.
      {"M18", "M18", "2.5 mm"},
      {"M3.5", "M3.5", "0.6 mm"},
      {"m27", "M27", "3 mm"},
      {"M1.1", "M1.1", "0.25 mm"},
      {"M6.0", "M6", "1 mm"},
      {"M10x1.25", "M10x1.25", "1.25 mm"},
      {"M10 X 1.25", "M10x1.25", "1.25 mm"},
      {"M9x1", "M9x1", "1 mm"},  // any size with its pitch
      {"1/4-20", "1/4-20", "20 tpi"},
      {"#10-32", "#10-32", "32 tpi"},
      {"1 1/8-7", "1 1/8-7", "7 tpi"},
      {"1/4 UNC", "1/4 UNC", "20 tpi"},
      {"1/4 unf", "1/4 UNF", "28 tpi"},
      {"1/4-20 UNC", "1/4-20 UNC", "20 tpi"},
      {"#10 UNF", "#10 UNF", "32 tpi"},
      {"1 1/8 UNC", "1 1/8 UNC", "7 tpi"},
      {"1/2 BSW", "1/2 BSW", "12 tpi"},
      {"1/2 BSF", "1/2 BSF", "16 tpi"},
      {"3/8 BSP", "3/8 BSP", "19 tpi"},
      {"1 NPT", "1 NPT", "11.5 tpi"},
      // No blank before the series, as with BA and ME.
      {"1/2BSW", "1/2 BSW", "12 tpi"},
      {"3/8bsp", "3/8 BSP", "19 tpi"},
      {"1 1/8UNC", "1 1/8 UNC", "7 tpi"},
      {"1/4-20unc", "1/4-20 UNC", "20 tpi"},
      {"2BA", "2BA", "0.81 mm"},
      {"2 ba", "2BA", "0.81 mm"},
      {"10BA", "10BA", "0.35 mm"},
      {"0BA", "0BA", "1 mm"},
      {"0 ba", "0BA", "1 mm"},
      {"ME 32", "ME 32", "32 tpi"},
      {"me40", "ME 40", "40 tpi"},
      // A fine metric pitch as a chart names its row.
      {"x0.2", "x0.2", "0.2 mm"},
      {"X1", "x1.0", "1 mm"},
      // A size that one series alone has needs no series.
      {"#0", "#0 UNF", "80 tpi"},
      // A gauge without its "#", the series' own pitch checked by the
      // gauge, where the same number is also an inch size.
      {"0-80", "0-80", "80 tpi"},
      {"0-80 UNF", "0-80 UNF", "80 tpi"},
      {"2-56 UNC", "2-56 UNC", "56 tpi"},
      {"2-4.5 UNC", "2-4.5 UNC", "4.5 tpi"},
      {"10-32 unf", "10-32 UNF", "32 tpi"},
      // A worm's pitch, the number first.
      {"16DP", "", "dp 16"},
      {"16 dp", "", "dp 16"},
      {"1.5 Module", "", "module 1.5"},
      // Pitches stay pitches, with no name.
      {"1.5mm", "", "1.5 mm"},
      {"20 TPI", "", "20 tpi"},
      {"module1.5", "", "module 1.5"},
      // Blanks around the whole are no part of it.
      {"1.5 mm ", "", "1.5 mm"},
      {" 20tpi", "", "20 tpi"},
      {"M6 ", "M6", "1 mm"},
      {" 1/2BSW ", "1/2 BSW", "12 tpi"},
  };
  for (const designation_case& c : cases) {
    SCOPED_TRACE(c.text);
    const thread_reading r = read_thread(c.text);
    // A failure here leaves the whole test, so later rows aren't run; the checks below let the
    // loop go on.
    ASSERT_EQ(r.error, pitch_error::none);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(describe(r.value), c.pitch);
    EXPECT_TRUE(r.value.amount.exact);
    EXPECT_TRUE(r.nearest.empty());
  }
}

TEST(ReadThread, AnUnknownSizeNamesTheNearestKnownOnes) {
  struct unknown_case {
    const char* text;
    std::vector<std::string> nearest;
  };
  // The neighbours come from the series asked for, smaller one first, and a size past either end
  // has just one. Gauge and fraction sizes are ranked together by diameter: 3/16 is 0.1875 inch,
  // between #8 at 0.164 and #10 at 0.190.
  const unknown_case cases[] = {
      {"M9", {"M8", "M10"}},
      {"M19", {"M18", "M20"}},
      {"M1.3", {"M1.2", "M1.4"}},
      {"M0.5", {"M1"}},
      {"M100", {"M64"}},
      {"11BA", {"10BA"}},
      {"3/16UNC", {"#8 UNC", "#10 UNC"}},
      {"3/16 UNC", {"#8 UNC", "#10 UNC"}},
      {"1/16 UNF", {"#0 UNF", "#1 UNF"}},
      {"#13 UNC", {"#12 UNC", "1/4 UNC"}},
      {"3 BSW", {"2 BSW"}},
      {"ME 36", {"ME 32", "ME 40"}},
  };
  for (const unknown_case& c : cases) {
    SCOPED_TRACE(c.text);
    const thread_reading r = read_thread(c.text);
    EXPECT_EQ(r.error, pitch_error::malformed);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.nearest, c.nearest);
  }
}

TEST(ReadThread, EveryLabelAChartPrintsIsATargetFindTakes) {
  // A chart's row names its thread in the series' own form; an inch size
  // with the series beside it ("1/4" in a row of unc), as "1/4 UNC".
  const std::set<std::string_view> by_series = {"unc", "unf", "bsw", "bsf", "bsp", "npt"};
  for (const thread_series& series : all_series()) {
    for (const series_thread& t : series.threads) {
      std::string label(t.name);
      // Only these series need their word added to make a label; the names in the other tables are
      // read as they stand.
      if (by_series.count(series.name)) {
        label += " ";
        // The shift to capitals works for the letters a to z only, which is all that the names in
        // by_series contain.
        for (char c : series.name) label += static_cast<char>(c - 'a' + 'A');
      }
      SCOPED_TRACE(label);
      const thread_reading r = read_thread(label);
      ASSERT_EQ(r.error, pitch_error::none);
      // Both sides go through describe, so the pitches are compared and not the way the table
      // spells them.
      EXPECT_EQ(describe(r.value), describe(read_pitch(t.pitch).value));
      EXPECT_EQ(read_thread(r.name).name, r.name) << "the name shown is read back as itself";
    }
  }
}

TEST(ReadThread, ASeriesWordMustFitThePitchAndASizeNeedsOne) {
  // "1/4-28 UNC" was taken and labelled UNC: 1/4-28 is UNF's.
  struct series_case {
    const char* text;
    const char* series_thread;
    const char* series_pitch;
    const char* alone;
  } const conflicts[] = {
      {"1/4-28 UNC", "1/4 UNC", "20 tpi", "1/4-28"}, {"1/2-12 UNC", "1/2 UNC", "13 tpi", "1/2-12"},
      {"1/4-99 unc", "1/4 UNC", "20 tpi", "1/4-99"}, {"10-32 UNC", "#10 UNC", "24 tpi", "10-32"},
      {"#10-24 UNF", "#10 UNF", "32 tpi", "#10-24"},
  };
  // A refused clash still offers two ways out. In "1/4-28 UNC" the size 1/4 has 20 tpi in unc, not
  // 28, so series_thread is "1/4 UNC" with its pitch, and name is "1/4-28", the text without its
  // series word.
  for (const series_case& c : conflicts) {
    SCOPED_TRACE(c.text);
    const thread_reading r = read_thread(c.text);
    EXPECT_EQ(r.error, pitch_error::malformed);
    EXPECT_EQ(r.series_thread, c.series_thread);
    EXPECT_EQ(describe(r.series_pitch), c.series_pitch);
    EXPECT_EQ(r.name, c.alone);
    // The form offered must itself be readable, even "1/4-99", where no series is named to hold
    // the pitch against.
    EXPECT_EQ(read_thread(c.alone).error, pitch_error::none);
  }
  // A size without its series: a fraction might be a pitch without its
  // unit, so even one series' alone is refused.
  EXPECT_EQ(read_thread("3/32").series_forms, (std::vector<std::string>{"3/32 BSW"}));
  // The vectors are compared in order, so the sequence of the forms counts as well as their
  // content.
  EXPECT_EQ(read_thread("#1").series_forms, (std::vector<std::string>{"#1 UNC", "#1 UNF"}));
  EXPECT_EQ(read_thread("11/16").series_forms,
            (std::vector<std::string>{"11/16 BSW", "11/16 BSF"}));
  // One form for each of the six series whose threads are written with a series word.
  EXPECT_EQ(read_thread("1/4").series_forms.size(), 6u);
  // A number alone is still a pitch without its unit.
  EXPECT_TRUE(read_thread("1.5").series_forms.empty());
  EXPECT_EQ(read_thread("1.5").error, pitch_error::no_unit);
}

TEST(ReadThread, WhatIsNoThreadKeepsThePitchError) {
  struct refusal_case {
    const char* text;
    pitch_error error;
  };
  // A zero gets its own error only as a plain pitch: "0mm" is not_positive, while "M6x0" is
  // malformed as a designation.
  const refusal_case cases[] = {
      {"20", pitch_error::no_unit},        {"0mm", pitch_error::not_positive},
      {"", pitch_error::malformed},        {"M", pitch_error::malformed},
      {"Mx1", pitch_error::malformed},     {"M6x", pitch_error::malformed},
      {"M6x0", pitch_error::malformed},    {"1/4 UNX", pitch_error::malformed},
      {"1/4-", pitch_error::malformed},    {"BA", pitch_error::malformed},
      {"1.5BA", pitch_error::malformed},   {"whit", pitch_error::malformed},
      {"1/4--20", pitch_error::malformed}, {"1.5/4 UNC", pitch_error::malformed},
      {"1/4UNX", pitch_error::malformed},  {"UNC", pitch_error::malformed},
      {"0.5BA", pitch_error::malformed},   {"BA0", pitch_error::malformed},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    const thread_reading r = read_thread(c.text);
    EXPECT_EQ(r.error, c.error);
    // Neighbours are offered for a well-formed size only: "11BA" is answered with "10BA", but
    // "1.5BA" gets nothing.
    EXPECT_TRUE(r.nearest.empty());
  }
}

}  // namespace
}  // namespace frontend
