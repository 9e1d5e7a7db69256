// find and chart on a gearbox lathe, on the real search: every entry of the
// 14x40's plate found at its own lever position with its own gears, the
// metric threads through the 127/120 compound, and the chart as the plate
// reads.
#include "frontend/commands/box_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/cli/command_line.h"
#include "frontend/commands/chart_command.h"
#include "frontend/commands/find_command.h"
#include "frontend/commands/fit_command.h"
#include "frontend/commands/list_file.h"
#include "frontend/core/lathe/shipped_profiles.h"
#include "frontend/core/split/split_search.h"
#include "frontend/render/render.h"

namespace frontend {
namespace {

search_functions real_search() {
  search_functions s;
  s.find = [](const std::vector<int>& teeth, const target_ratio& t, const split_query& q,
              const progress_fn& p,
              const split_rules& r) { return find_trains(teeth, t, q, p, r); };
  s.pick = [](const std::vector<int>& teeth, const target_ratio& t, int pairs, double accuracy,
              const progress_fn& p, const split_rules& r) {
    const std::optional<split_tables> tables = prepare_split(teeth, pairs, p);
    return pick_for_chart_prepared(*tables, t, pairs, accuracy, p, r);
  };
  return s;
}

list_file read(std::string_view text, bool headers) {
  gear_file_rules rules;
  rules.headers_only = headers;
  list_file_reading r = parse_list_file(text, "list", rules);
  EXPECT_TRUE(r.file) << r.file.error().message;
  return r.file ? *r.file : list_file{};
}

std::string_view profile_text(std::string_view name) {
  for (const shipped_profile& p : shipped_profiles())
    if (p.name == name) return p.text;
  return {};
}

// The options of `args` and the job on the 14x40 with the gear list `list`.
struct on_lathe {
  options o;
  job j;
};
on_lathe box_job(std::vector<std::string> args, std::string_view list,
                 std::string_view profile = "14x40-gearbox") {
  on_lathe l;
  outcome<options> o = parse_command_line(args);
  EXPECT_TRUE(o) << o.error().message;
  l.o = *o;
  outcome<job> j = make_job(l.o, {args[0], false, args[0] == "chart", true}, read(list, false),
                            read(profile_text(profile), true), "");
  EXPECT_TRUE(j) << j.error().message;
  if (j) l.j = *j;
  return l;
}

constexpr std::string_view kPlateGears = "30\n57\n60\n65\n69\n";
constexpr std::string_view kWithCompound = "30\n57\n60\n65\n69\n127/120\n";

// Every entry of each shipped plate: the 14x40's 36 and the 12x36's two
// ranges on its two setups of change gears.
TEST(BoxSearch, EveryEntryOfAShippedPlateAtItsOwnLeversWithItsOwnGears) {
  const struct {
    const char* profile;
    std::string_view gears;
    const char* standard;
    std::size_t entries;
  } lathes[] = {{"14x40-gearbox", kPlateGears, "30:127:60", 36},
                {"12x36-gearbox", "24\n38\n44\n48\n52\n", "24:48", 33}};
  for (const auto& lathe : lathes) {
    const gearbox_lines plate = box_lines_of(read(profile_text(lathe.profile), true).profile);
    ASSERT_EQ(plate.plate.size(), lathe.entries);
    for (const std::string& line : plate.plate) {
      SCOPED_TRACE(std::string(lathe.profile) + ": " + line);
      // "P-X A-D 3-1/4 tpi with 30:127:65": levers, thread, gears.
      const std::size_t tpi = line.find(" tpi");
      const std::size_t space = line.rfind(' ', tpi - 1);
      const std::string levers = line.substr(0, space);
      const std::string thread = line.substr(space + 1, tpi - space - 1);
      const std::size_t with = line.find(" with ");
      const std::string gears = with == std::string::npos ? lathe.standard : line.substr(with + 6);
      std::string amount = thread;  // 3-1/4 as 13/4
      if (const std::size_t dash = thread.find('-'); dash != std::string::npos) {
        const int whole = std::stoi(thread.substr(0, dash));
        const int num = std::stoi(thread.substr(dash + 1)),
                  den = std::stoi(thread.substr(thread.find('/') + 1));
        amount = std::to_string(whole * den + num) + "/" + std::to_string(den);
      }
      on_lathe l = box_job({"find", "-t", amount + "tpi", "-n", "3"}, lathe.gears, lathe.profile);
      const command_outcome<find_report> r = run_find(l.o, l.j, real_search(), progress_fn());
      ASSERT_TRUE(r.result.ok()) << r.result.message;
      ASSERT_FALSE(r.value.rows.empty());
      const find_row& first = r.value.rows.front();
      ASSERT_TRUE(first.box);
      EXPECT_EQ(first.box->levers, levers);
      EXPECT_EQ(first.box->train, gears);
      EXPECT_EQ(first.box->standard, with == std::string::npos);
      EXPECT_TRUE(first.value.exact);
      EXPECT_EQ(*first.pitch_cut, read_pitch(amount + "tpi").value.amount.value);
    }
  }
}

TEST(BoxSearch, MetricThroughTheCompoundExactly) {
  const struct {
    const char* thread;
    const char* levers;
  } cases[] = {{"1.5mm", "Q-X A-C"}, {"1mm", "P-X B-C"}, {"3mm", "Q-X B-D"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thread);
    on_lathe l = box_job({"find", "-t", c.thread, "-n", "10"}, kWithCompound);
    const command_outcome<find_report> r = run_find(l.o, l.j, real_search(), progress_fn());
    ASSERT_TRUE(r.result.ok()) << r.result.message;
    ASSERT_FALSE(r.value.rows.empty());
    const find_row& first = r.value.rows.front();
    EXPECT_EQ(first.box->train, "30:127-120:60");
    EXPECT_EQ(first.box->levers, c.levers);
    EXPECT_TRUE(first.value.exact);
    EXPECT_EQ(*first.pitch_cut, read_pitch(c.thread).value.amount.value);
    // The compound's gears never apart: the 120 only with the 127, on the
    // other side.
    for (const find_row& row : r.value.rows) {
      const auto has = [](const std::vector<int>& v, int t) {
        return std::find(v.begin(), v.end(), t) != v.end();
      };
      const train& t = row.value;
      const bool uses_120 = has(t.drivers, 120) || has(t.driven, 120);
      const bool uses_127 = has(t.drivers, 127) || has(t.driven, 127);
      EXPECT_EQ(uses_120, uses_127) << row.box->train;
      if (uses_120) {
        EXPECT_EQ(has(t.drivers, 120), has(t.driven, 127)) << row.box->train;
        EXPECT_GE(t.drivers.size(), 2u) << row.box->train;
      }
    }
  }
}

TEST(BoxSearch, TheJsonRowsNameTheirLevers) {
  on_lathe l = box_job({"find", "-t", "1.5mm", "-n", "1"}, kWithCompound);
  const command_outcome<find_report> r = run_find(l.o, l.j, real_search(), progress_fn());
  ASSERT_TRUE(r.result.ok()) << r.result.message;
  const std::string json = render(report(r.value), output_format::json).out;
  EXPECT_NE(json.find("[\"gearbox\",\"24 lever positions, standard gears 30:127:60\"]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"train\":\"30:127-120:60\",\"box\":\"Q-X A-C\""), std::string::npos)
      << json;
  EXPECT_EQ(json.find("[\"ratio\""), std::string::npos) << "one ratio per position";
}

// The page's fit on a plate without the banjo: what the train cuts, and
// no verdict on the banjo, neither fits nor a fault.
TEST(BoxSearch, TheJsonOfAFitWithoutTheBanjoSaysItIsNotChecked) {
  const std::vector<std::string> args = {"fit", "30:127-120:60", "-t", "1.5mm"};
  outcome<options> o = parse_command_line(args);
  ASSERT_TRUE(o) << o.error().message;
  job_request request{"fit", true, false, true};
  request.box_alone = true;
  outcome<job> j = make_job(*o, request, read(kWithCompound, false),
                            read(profile_text("14x40-gearbox"), true), "");
  ASSERT_TRUE(j) << j.error().message;
  ASSERT_FALSE(j->profile);
  const command_outcome<fit_report> r = run_fit(*o, *j, nullptr);
  ASSERT_TRUE(r.result.ok()) << r.result.message;
  const std::string json = render(report(r.value), output_format::json).out;
  EXPECT_NE(json.find("\"why\":\"the profile describes the gearbox, not the banjo: whether the "
                      "train goes on is not checked\",\"banjo\":false"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"positions\":[{\"levers\":\"Q-X A-C\",\"cuts\":\"1.5 mm\","
                      "\"error\":\"exact\"}]"),
            std::string::npos)
      << json;
}

TEST(BoxSearch, TheStandardGearsFirstThenFewestChanged) {
  // 8 TPI: Q-X B-D on the standard gears; 16 TPI at Q-X A-C too, and
  // 4 TPI at Q-X A-D, each with the 30 and 60 swapped about: two changed.
  on_lathe l = box_job({"find", "-t", "8tpi", "-n", "3", "--accuracy", "0.1"}, kPlateGears);
  const command_outcome<find_report> r = run_find(l.o, l.j, real_search(), progress_fn());
  ASSERT_TRUE(r.result.ok());
  ASSERT_GE(r.value.rows.size(), 2u);
  EXPECT_EQ(r.value.rows[0].box->levers, "Q-X B-D");
  EXPECT_TRUE(r.value.rows[0].box->standard);
  EXPECT_EQ(r.value.rows[0].box->changed, 0);
  for (std::size_t i = 1; i < r.value.rows.size(); ++i)
    EXPECT_LE(r.value.rows[i - 1].box->changed, r.value.rows[i].box->changed);
}

TEST(BoxSearch, TheStandardGearsAloneLeaveOnlyTheLevers) {
  // A gear list of the standard gears: the answer is a lever position.
  on_lathe l = box_job({"chart", "--threads", "5tpi,11.5tpi,0.5mm"}, "30\n60\n127\n");
  const command_outcome<chart_report> r = run_chart(l.o, l.j, real_search(), progress_fn());
  ASSERT_TRUE(r.result.ok()) << r.result.message;
  ASSERT_EQ(r.value.rows.size(), 3u);
  EXPECT_EQ(r.value.rows[0].box->levers, "R-X A-D");
  EXPECT_TRUE(r.value.rows[0].box->standard);
  EXPECT_TRUE(r.value.rows[0].within);
  EXPECT_FALSE(r.value.rows[1].within);  // 11-1/2 wants the 69
  // 0.5 mm: the 127 driven, where it idled, at the 24 TPI position.
  EXPECT_TRUE(r.value.rows[2].within);
  EXPECT_EQ(r.value.rows[2].box->levers, "P-X B-C");
  EXPECT_EQ(r.value.rows[2].box->train, "30:127");
}

}  // namespace
}  // namespace frontend
