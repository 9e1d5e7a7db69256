// A gearbox read from its plate: the box's ratio at each lever position,
// the entries of one position with other gears found as that position, the
// plate's numbers as printed, and an entry that disagrees named.
#include "frontend/core/gearbox/gearbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/commands/list_file.h"
#include "frontend/core/lathe/shipped_profiles.h"

namespace frontend {
namespace {

// The box of the shipped profile `name`, and its leadscrew.
struct shipped_box {
  // The lines as text, not yet worked out. Tests alter them before they are settled, which is how
  // a misprint is put in.
  gearbox_lines box;
  // Empty when the profile gives no leadscrew; settling a plate of threads then fails.
  std::optional<pitch> leadscrew;
};
// Takes the name exactly as shipped. An unknown name or a profile that cannot be read fails the
// running test and gives back an empty box, so the caller goes on to a refusal from settle_gearbox
// and not to a crash.
shipped_box shipped(std::string_view name) {
  for (const shipped_profile& p : shipped_profiles())
    if (p.name == name) {
      gear_file_rules headers;
      headers.headers_only = true;
      list_file_reading r = parse_list_file(p.text, std::string(name), headers);
      // An expectation and not an assertion, since googletest's ASSERT macros return without a
      // value and cannot stand in a function that returns one. The check after it does the
      // leaving.
      EXPECT_TRUE(r.file) << r.file.error().message;
      if (!r.file) return {};
      return {box_lines_of(r.file->profile), r.file->list.leadscrew};
    }
  ADD_FAILURE() << "no shipped profile " << name;
  return {};
}

outcome<gearbox> box_of(const shipped_box& f) {
  // The last argument is a fixed ratio between train and box; 1/1 leaves the plate's numbers as
  // they are.
  return settle_gearbox(f.box, f.leadscrew, exactly({1, 1}));
}

TEST(Gearbox, ThePlateOfThe14x40GivesTheBoxItsRatios) {
  const outcome<gearbox> box = box_of(shipped("14x40-gearbox"));
  ASSERT_TRUE(box) << box.error().message;
  // Twelve entries more than positions: an entry with other gears joins the position it belongs
  // to.
  EXPECT_EQ(box->entries.size(), 36u);
  // The columns of a 65, 57 and 69 are positions of their own no more.
  EXPECT_EQ(box->positions.size(), 24u);
  // The 127 between them only carries the motion on, so 30:127:60 counts as 30/60.
  EXPECT_EQ(box->standard_ratio.exact_value, (fraction{1, 2}));
  // From the plate: P-X A-D cuts 3 tpi, so 4/3 / (1/2) = 8/3. The last case shows that neither
  // letter case nor the number of spaces matters in a lever name.
  const struct {
    const char* levers;
    fraction ratio;
  } cases[] = {
      {"P-X A-D", {8, 3}}, {"Q-X B-D", {1, 1}}, {"R-W B-C", {1, 7}},
      {"Q-X A-C", {1, 2}}, {"P-X B-C", {1, 3}}, {"q-x   a-c", {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levers);
    const box_position* p = find_position(*box, c.levers);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->ratio.exact);
    EXPECT_EQ(p->ratio.exact_value, c.ratio);
  }
  // Half a name finds nothing, though several positions begin with it.
  EXPECT_EQ(find_position(*box, "P-X"), nullptr);
  // 3-1/4 on a 65: P-X A-D, whose standard entry is 3 TPI.
  const plate_entry& e = box->entries[1];
  EXPECT_EQ(e.levers, "P-X A-D");
  EXPECT_EQ(e.cut_text, "3-1/4");
  // 4 / 3-1/4 / (30/65) = 16/13 * 13/6 = 8/3, the same as from 3 tpi on the 60.
  EXPECT_EQ(e.ratio.exact_value, (fraction{8, 3}));
  EXPECT_EQ(find_position(*box, "P-X A-D")->standard_entry->cut_text, "3");
}

TEST(Gearbox, PlateNumbersAsPrinted) {
  // After a dash there must be a proper fraction, and before it a whole number: 3-5/4, 3-1 and
  // 1.5-1/2 are refused and not read as some nearby value.
  const struct {
    const char* text;
    std::optional<fraction> value;
  } cases[] = {
      {"3", fraction{3, 1}},     {"3-1/4", fraction{13, 4}}, {"11.5", fraction{23, 2}},
      {"13/4", fraction{13, 4}}, {"0.125", fraction{1, 8}},  {"3-5/4", std::nullopt},
      {"3-1", std::nullopt},     {"1.5-1/2", std::nullopt},  {"-1/2", std::nullopt},
      {"x", std::nullopt},       {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<quantity> q = read_plate_number(c.text);
    // Asserted so that the comparison below does not read an empty expected value.
    ASSERT_EQ(q.has_value(), c.value.has_value());
    if (q) {
      EXPECT_EQ(q->exact_value, *c.value);
    }
  }
}

// A plate without ratio lines; together with k4tpi it makes a box on 30:127:60.
gearbox_lines lines_of(std::vector<std::string> plate) {
  gearbox_lines l;
  l.standard = "30-127-60";  // the older written form, read as well
  l.plate = std::move(plate);
  return l;
}

const pitch k4tpi = read_pitch("4tpi").value;

TEST(Gearbox, AnEntryOffByOnePercentIsNamed) {
  shipped_box f = shipped("14x40-gearbox");
  // Matches the whole line. Should the shipped plate be reworded, nothing is altered, the box
  // settles, and the assertion below fails rather than passing unnoticed.
  for (std::string& line : f.box.plate)
    if (line == "R-X B-D 11-1/2 tpi with 30:127:69") line = "R-X B-D 11-3/8 tpi with 30:127:69";
  const outcome<gearbox> box = box_of(f);
  ASSERT_FALSE(box);
  EXPECT_EQ(box.error().message,
            "gearbox: the plate's 11-3/8 at R-X B-D does not agree with its other entries");
  // A standard entry misprinted alike.
  f = shipped("14x40-gearbox");
  // Here the wrong number stands on the standard gears, and it is still the one named, not the
  // entry it clashes with: 18.2 gives 0.4396 where 18 gives 4/9.
  for (std::string& line : f.box.plate)
    if (line == "T-Z A-C 18 tpi") line = "T-Z A-C 18.2 tpi";
  EXPECT_EQ(box_of(f).error().message,
            "gearbox: the plate's 18.2 at T-Z A-C does not agree with its other entries");
}

TEST(Gearbox, LinesThatMakeNoBox) {
  // Each row gives standard gears, plate and ratios. The 65 in the hint is worked out: 60 * 3.25/3
  // = 65 teeth. For 3.01 it would be 60.2, no whole gear, so the message asks for the gears. 3-1/3
  // on a 65 gives 2.6 against 8/3.
  const struct {
    gearbox_lines lines;
    const char* message;
  } cases[] = {
      {{std::nullopt, {"P-X A-D 3 tpi"}, {}},
       "gearbox: no standard change gears; give a \"standard-gears:\" line such as 30:127:60"},
      {lines_of({"P-X A-D 3"}),
       "gearbox: \"P-X A-D 3\" is not a lever position and a thread such as P-X A-D 3 tpi"},
      {lines_of({"3 tpi"}),
       "gearbox: \"3 tpi\" is not a lever position and a thread such as P-X A-D 3 tpi"},
      {lines_of({"P-X A-D 3 tpi with"}),
       "gearbox: \"P-X A-D 3 tpi with\" is not ... with TRAIN, one train after with"},
      // The plate's 3-1/4 given without the 65 it names: found all the same.
      {lines_of({"P-X A-D 3 tpi", "P-X A-D 3-1/4 tpi"}),
       "gearbox: the plate's 3-1/4 and 3 at P-X A-D differ on the standard gears; with 30:127:65 "
       "they are one position (gearbox: P-X A-D 3-1/4 tpi with 30:127:65)"},
      {lines_of({"P-X A-D 3 tpi", "P-X A-D 3.01 tpi"}),
       "gearbox: the plate's 3.01 and 3 at P-X A-D differ on the standard gears; give the gears "
       "the plate names for one of them (with TRAIN)"},
      {lines_of({"P-X A-D 3 tpi", "P-X A-D 3-1/3 tpi with 30:127:65"}),
       "gearbox: the plate's 3-1/3 at P-X A-D does not agree with its other entries"},
      {lines_of({}), "gearbox: no lever position; give \"gearbox:\" lines such as P-X A-D 3 tpi"},
      {{"30-127-60", {}, {"P-X A-D"}},
       "gearbox-ratio: \"P-X A-D\" is not a lever position and its ratio such as P-X A-D 8/3"},
      {{"30:127:60", {"P-X A-D 3 tpi"}, {"p-x a-d 8/3"}},
       "gearbox-ratio: \"p-x a-d 8/3\" gives p-x a-d a second time"},
      {{"30/60", {"P-X A-D 3 tpi"}, {}},
       "standard-gears: \"30/60\": not a train such as 30:60-68:72"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const outcome<gearbox> box = settle_gearbox(c.lines, k4tpi, exactly({1, 1}));
    ASSERT_FALSE(box);
    EXPECT_EQ(box.error().message, c.message);
  }
  // The lines themselves are good; a thread without a leadscrew gives no ratio.
  EXPECT_EQ(
      settle_gearbox(lines_of({"P-X A-D 3 tpi"}), std::nullopt, exactly({1, 1})).error().message,
      "gearbox: a plate's threads need the leadscrew; give a \"leadscrew:\" line");
}

TEST(Gearbox, ABoxByItsRatiosAndAMetricPlate) {
  gearbox_lines l;
  l.standard = "40:40";
  l.plate = {"A1 1.5mm", "A 2 3 mm"};
  // A ratio is taken as it stands, without the fixed 1/2.
  l.ratios = {"B 1 1/4"};
  const outcome<gearbox> box = settle_gearbox(l, read_pitch("6mm").value, exactly({1, 2}));
  ASSERT_TRUE(box) << box.error().message;
  ASSERT_EQ(box->positions.size(), 3u);
  // 1.5 mm on a 6 mm leadscrew behind a fixed 1/2: 1/2.
  EXPECT_EQ(box->positions[0].ratio.exact_value, (fraction{1, 2}));
  EXPECT_EQ(box->positions[1].levers, "A 2");
  // 3/6 / (1 * 1/2) = 1. The name keeps its inner space, as the thread is taken from the end of
  // the line.
  EXPECT_EQ(box->positions[1].ratio.exact_value, (fraction{1, 1}));
  EXPECT_EQ(box->positions[2].ratio.exact_value, (fraction{1, 4}));
  // Given by ratio, so there is no plate entry to point to.
  EXPECT_FALSE(box->positions[2].standard_entry);
}

TEST(Gearbox, GearsChangedFromTheStandardOnes) {
  // One driver, one driven gear, and the 127 as idler.
  const train_arrangement standard{{30}, {60}, 127, 0};
  EXPECT_EQ(gears_changed(standard, {30}, {60}), 0);
  EXPECT_EQ(gears_changed(standard, {30}, {65}), 1);
  // The same two gears swapped count as two changes: it is the place that counts.
  EXPECT_EQ(gears_changed(standard, {60}, {30}), 2);
  // The added pair counts 2, although the 127 was already on as idler.
  EXPECT_EQ(gears_changed(standard, {30, 120}, {60, 127}), 2);
}

}  // namespace
}  // namespace frontend
