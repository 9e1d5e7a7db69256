// Compound parts of a gear list: "127/120" read as one part, its two gears
// used together or not at all, and a train written with the part on one
// stud.
#include "frontend/core/stock/compound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/lathe/written_train.h"
#include "frontend/core/stock/gear_file.h"

namespace frontend {
namespace {

TEST(Compound, ReadFromTheGearListAsOnePart) {
  const struct {
    const char* field;
    std::optional<compound_part> part;
  } cases[] = {
      {"127/120", compound_part{127, 120}},
      {"120/127", compound_part{120, 127}},
      {"127/", std::nullopt},
      {"/120", std::nullopt},
      {"127/0", std::nullopt},
      {"127/40000", std::nullopt},
      {"127/+120", std::nullopt},
      {"127", std::nullopt},
      {"127/120/60", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(read_compound(c.field), c.part);
  }
  const gear_file_reading r =
      parse_gear_file("STARTOFDATA\n30\n127/120 ; the banjo's compound\n60\n", "list", {});
  ASSERT_TRUE(r.file) << r.file.error().message;
  EXPECT_EQ(r.file->teeth, (std::vector<int>{30, 60, 120, 127}));
  EXPECT_EQ(r.file->compounds, (std::vector<compound_part>{{127, 120}}));
}

TEST(Compound, ItsGearsGoTogetherOnAStudOrNotAtAll) {
  const std::vector<compound_part> parts = {{127, 120}};
  const std::vector<int> teeth = {30, 60, 120, 127};
  const struct {
    std::vector<int> drivers, driven;
    bool whole;
    const char* written;  // as compound_order writes it, where whole
  } cases[] = {
      {{30, 120}, {60, 127}, true, "30:127-120:60"},  // 127 driven, 120 driving
      {{30, 127}, {60, 120}, true, "30:120-127:60"},  // the other way about
      {{30}, {60}, true, "30:60"},                    // no part of it
      {{30}, {127}, false, ""},                       // the 127 alone
      {{120}, {60}, false, ""},                       // the 120 alone
      {{127}, {120}, false, ""},                      // meshing itself
      {{30, 60}, {120, 127}, false, ""},              // both driven
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(train_text(c.drivers, c.driven));
    EXPECT_EQ(compounds_whole(parts, teeth, c.drivers, c.driven), c.whole);
    // Where no order keeps the part whole, the train as it is.
    EXPECT_EQ(arrangement_text(compound_order(parts, teeth, c.drivers, c.driven)),
              c.whole ? c.written : train_text(c.drivers, c.driven));
  }
  // A loose 127 beside the part may go alone.
  EXPECT_TRUE(compounds_whole(parts, {30, 60, 120, 127, 127}, {30}, {127}));
  EXPECT_FALSE(uses_compounds(parts, {30, 60, 120, 127, 127}, {30}, {127}));
}

TEST(Compound, AnArrangementThatPartsItIsNamed) {
  const std::vector<compound_part> parts = {{127, 120}};
  const std::vector<int> teeth = {30, 60, 120, 127};
  const struct {
    const char* train;
    bool apart;
  } cases[] = {
      {"30:127-120:60", false},  // on one stud
      {"30:120-127:60", false},  // the other way about
      {"30:127:60", false},      // the 127 an idler, the 120 idle
      {"30:120:60", false},      // the 120 an idler
      {"30:60-120:127", true},   // the 60 and the 120 on the stud
      {"30:127:120", true},      // an idler and a driven gear
      {"30:127", true},          // the 127 driven alone
      {"30:60", false},          // no part of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.train);
    const outcome<train_arrangement> a = read_arrangement(c.train);
    ASSERT_TRUE(a) << a.error().message;
    EXPECT_EQ(compound_apart(parts, teeth, *a).has_value(), c.apart);
  }
}

}  // namespace
}  // namespace frontend
