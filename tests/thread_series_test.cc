#include "frontend/core/thread_series.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "frontend/core/pitch.h"

namespace frontend {
namespace {

TEST(ThreadSeries, EveryPitchReadsAndTheTablesAreWhole) {
  const std::map<std::string, std::pair<size_t, pitch_unit>> expected = {
      {"metric-coarse", {22, pitch_unit::mm}},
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
    ASSERT_EQ(expected.count(std::string(s.name)), 1u);
    const auto [count, unit] = expected.at(std::string(s.name));
    EXPECT_EQ(s.threads.size(), count);
    for (const series_thread& t : s.threads) {
      const pitch_reading r = read_pitch(t.pitch);
      EXPECT_EQ(r.error, pitch_error::none) << t.name;
      EXPECT_EQ(r.value.unit, unit) << t.name;
      EXPECT_TRUE(r.value.amount.exact) << t.name;
    }
    EXPECT_EQ(find_series(s.name), &s);
  }
  EXPECT_EQ(find_series("UNC"), nullptr);
  EXPECT_EQ(find_series(""), nullptr);
}

TEST(ThreadSeries, SpotChecks) {
  const thread_series* unc = find_series("unc");
  EXPECT_EQ(unc->threads[0].name, "#1");
  EXPECT_EQ(unc->threads[19].name, "1 1/8");
  EXPECT_EQ(unc->threads[19].pitch, "7tpi");
  EXPECT_EQ(unc->threads[24].pitch, "4.5tpi");
  const thread_series* m = find_series("metric-coarse");
  EXPECT_EQ(m->threads[10].name, "M10");
  EXPECT_EQ(m->threads[10].pitch, "1.5mm");
  EXPECT_EQ(find_series("npt")->threads[10].name, "2 1/2");
  EXPECT_EQ(find_series("npt")->threads[6].pitch, "11.5tpi");
  EXPECT_EQ(find_series("ba")->threads[2].pitch, "0.81mm");
}

}  // namespace
}  // namespace frontend
