// Every train that find --fit and chart --fit offer, on every shipped
// profile, is the train that fit reads back from its written form: the
// same gears in the same places, the same studs, "fits" and the same room.
// A train the tables write and fit cannot place as written would send a
// machinist to the lathe with a train that does not mesh.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cli/chart_pick.h"
#include "frontend/cli/command_line.h"
#include "frontend/commands/chart_command.h"
#include "frontend/commands/find_command.h"
#include "frontend/commands/fit_command.h"
#include "frontend/commands/list_file.h"
#include "frontend/core/lathe/shipped_profiles.h"
#include "frontend/core/lathe/written_train.h"
#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::example;

list_file read_file(std::string_view text, const std::string& name, bool headers_only) {
  gear_file_rules rules;
  rules.headers_only = headers_only;
  list_file_reading read = parse_list_file(text, name, rules);
  EXPECT_TRUE(read.file) << name << ": " << read.file.error().message;
  return read.file ? *read.file : list_file{};
}

options parsed(const std::vector<std::string>& args) {
  outcome<options> o = parse_command_line(args);
  EXPECT_TRUE(o) << o.error().message;
  return o ? *o : options{};
}

search_functions searches() {
  search_functions s;
  s.find = [](const std::vector<int>& teeth, const target_ratio& target, const split_query& query,
              const progress_fn& progress, const split_rules& rules) {
    return find_trains(teeth, target, query, progress, rules);
  };
  s.pick = chart_pick_prepared_once(1, nullptr);
  return s;
}

// One lathe and one gear list, as --profile and -g give them.
struct bench {
  list_file list;
  list_file profile;

  job job_for(const options& o, const job_request& request) const {
    outcome<job> j = make_job(o, request, list, profile, "");
    EXPECT_TRUE(j) << j.error().message;
    return j ? *j : job{};
  }

  // fit of `offered`'s arrangement as written is `offered`: the same
  // verdict (fits, or as a note names a near miss, does not), the same room,
  // the same gears in the same places.
  void fits_as_offered(const train_layout& offered, bool fits = true) const {
    const std::string text = arrangement_text(offered.arrangement);
    SCOPED_TRACE(text);
    const options o = parsed({"fit", text});
    const job j = job_for(o, {"fit", true, false, true});
    ASSERT_TRUE(j.profile);
    const command_outcome<fit_report> fit = run_fit(o, j, &*j.profile);
    ASSERT_TRUE(fit.result.ok()) << fit.result.message;
    const train_layout& got = fit.value.layout;
    EXPECT_EQ(offered.fits, fits);
    EXPECT_EQ(got.fits, fits);
    EXPECT_EQ(fit.value.train, text);
    EXPECT_EQ(fit.value.given, "");
    EXPECT_EQ(got.room_mm, offered.room_mm);
    ASSERT_EQ(got.gears.size(), offered.gears.size());
    for (std::size_t g = 0; g < got.gears.size(); ++g) {
      EXPECT_EQ(got.gears[g].teeth, offered.gears[g].teeth);
      EXPECT_EQ(got.gears[g].shaft, offered.gears[g].shaft);
      EXPECT_EQ(got.gears[g].plane, offered.gears[g].plane);
      EXPECT_EQ(got.gears[g].position, offered.gears[g].position);
    }
    ASSERT_EQ(got.studs.size(), offered.studs.size());
    for (std::size_t s = 0; s < got.studs.size(); ++s) {
      EXPECT_EQ(got.studs[s].x, offered.studs[s].x);
      EXPECT_EQ(got.studs[s].y, offered.studs[s].y);
    }
  }
};

class OfferedTrains : public ::testing::TestWithParam<std::string> {
 protected:
  std::vector<bench> benches() const {
    std::string_view text;
    for (const shipped_profile& p : shipped_profiles())
      if (p.name == GetParam()) text = p.text;
    std::vector<bench> all;
    for (const char* list : {"TOOTHSET.DAT", "mini-lathe.gears"})
      all.push_back(
          {read_file(example(list), list, false), read_file(text, GetParam() + ".profile", true)});
    return all;
  }
};

TEST_P(OfferedTrains, FindWithFitOffersWhatFitReadsBack) {
  const search_functions search = searches();
  std::size_t offered = 0;
  for (const bench& b : benches()) {
    for (const char* thread : {"1mm", "1.5mm", "0.35mm", "13tpi", "4.5tpi", "0.75mm"}) {
      for (const char* pairs : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string(thread) + " -p " + pairs);
        const options o = parsed({"find", "--fit", "-t", thread, "-p", pairs, "-n", "8"});
        const job j = b.job_for(o, {"find", false, false, true});
        const command_outcome<find_report> found = run_find(o, j, search, nullptr);
        ASSERT_TRUE(found.result.ok()) << found.result.message;
        for (const find_row& row : found.value.rows) {
          if (found.value.none_within && !row.layout) continue;
          ASSERT_TRUE(row.layout) << "find --fit offers only trains that fit";
          b.fits_as_offered(*row.layout);
          ++offered;
        }
        for (const auto& m : {found.value.near_miss, found.value.nearest_misfit})
          if (m && !m->no_idler) b.fits_as_offered(m->layout, false);
      }
    }
  }
  EXPECT_GT(offered, 0u);
}

TEST_P(OfferedTrains, ChartWithFitOffersWhatFitReadsBack) {
  std::size_t offered = 0;
  for (const bench& b : benches()) {
    for (const char* pairs : {"1", "2", "3"}) {
      SCOPED_TRACE(std::string("-p ") + pairs);
      const options o = parsed({"chart", "--fit", "-p", pairs, "-s", "metric-coarse,unc,bsw"});
      const job j = b.job_for(o, {"chart", false, true, true});
      // A chart's search prepares its gears once, for its own pairs.
      const command_outcome<chart_report> chart = run_chart(o, j, searches(), nullptr);
      ASSERT_TRUE(chart.result.ok()) << chart.result.message;
      for (const chart_row& row : chart.value.rows) {
        if (row.near_miss) b.fits_as_offered(row.near_miss->layout, false);
        if (!row.layout) continue;
        b.fits_as_offered(*row.layout);
        ++offered;
      }
    }
  }
  EXPECT_GT(offered, 0u);
}

std::vector<std::string> profile_names() {
  std::vector<std::string> names;
  // A gearbox lathe's profile says nothing of its banjo: no train fits it.
  for (const shipped_profile& p : shipped_profiles())
    if (!p.name.ends_with("-gearbox")) names.emplace_back(p.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Shipped, OfferedTrains, ::testing::ValuesIn(profile_names()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           std::string name = p.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace frontend
