// Trains as written and read.
#include "frontend/core/lathe/written_train.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

// Every layout as written, read to its arrangement and written back.
TEST(WrittenTrain, ReadsEveryLayoutAndWritesItBackAsItWasWritten) {
  // Gears on one stud are joined by a dash, and the first is driven while the second drives on. In
  // 30:60-68:72, 30 turns 60 and 68 turns 72, so the drivers are {30, 68} and the driven {60, 72}.
  // A 0 in either idler field means that stud carries no idler.
  struct good_case {
    const char* text;
    std::vector<int> drivers, driven;
    int idler, stud2_idler;
  };
  // The two idler fields tell the studs apart by position, not by how many idlers there are. In
  // 40:20-30:25:127 the compound 20-30 takes the first stud, so the lone idler 25 is expected in
  // stud2_idler and idler stays 0; in 56:60:40-24:48 the idler comes first and the fields swap.
  for (const good_case& c :
       std::vector<good_case>{{"40:40", {40}, {40}, 0, 0},
                              {"20:40:80", {20}, {80}, 40, 0},
                              {"20:40:50:80", {20}, {80}, 40, 50},
                              {"30:60-68:72", {30, 68}, {60, 72}, 0, 0},
                              {"56:60:40-24:48", {56, 24}, {40, 48}, 60, 0},
                              {"40:20-30:25:127", {40, 30}, {20, 127}, 0, 25},
                              {"20:30-35:40-45:50", {20, 35, 45}, {30, 40, 50}, 0, 0}}) {
    // A failed read must stop the test here, because the checks below look inside the arrangement;
    // the cases after it are then not tried.
    const auto a = read_arrangement(c.text);
    ASSERT_TRUE(a) << c.text << ": " << a.error().message;
    EXPECT_EQ(a->drivers, c.drivers) << c.text;
    EXPECT_EQ(a->driven, c.driven) << c.text;
    EXPECT_EQ(a->idler, c.idler) << c.text;
    EXPECT_EQ(a->stud2_idler, c.stud2_idler) << c.text;
    EXPECT_EQ(arrangement_text(*a), c.text);
  }
}

// An idler's idle partner, after a slash, read to its stud and written
// back in its place.
TEST(WrittenTrain, ReadsAnIdlersIdlePartnerAndWritesItBack) {
  struct partner_case {
    const char* text;
    int idler, partner, stud2_idler, stud2_partner;
  };
  // The order around the slash matters: 127/120 and 120/127 must come back as different
  // arrangements, the gear before the slash being the idler. With 40 alone on the first stud and
  // 127/120 on the second, the first partner stays 0.
  for (const partner_case& c : std::vector<partner_case>{{"30:127/120:60", 127, 120, 0, 0},
                                                         {"30:120/127:60", 120, 127, 0, 0},
                                                         {"20:40:127/120:80", 40, 0, 127, 120},
                                                         {"30:127/120:57-65:69", 127, 120, 0, 0},
                                                         {"30:60-40:127/120:69", 0, 0, 127, 120}}) {
    const auto a = read_arrangement(c.text);
    ASSERT_TRUE(a) << c.text << ": " << a.error().message;
    EXPECT_EQ(a->idler, c.idler) << c.text;
    EXPECT_EQ(a->idler_partner, c.partner) << c.text;
    EXPECT_EQ(a->stud2_idler, c.stud2_idler) << c.text;
    EXPECT_EQ(a->stud2_idler_partner, c.stud2_partner) << c.text;
    EXPECT_EQ(arrangement_text(*a), c.text);
  }
}

// The form a 1-pair train's idlers were written in before: read as the
// same arrangement, written in today's.
TEST(WrittenTrain, ReadsTheOldIdlerFormAndWritesTheNew) {
  const struct {
    const char* old_text;
    const char* text;
  } cases[] = {{"20-40-80", "20:40:80"}, {"24-25-63-32", "24:25:63:32"}};
  // The old form has dashes throughout, so its dashes separate studs instead of joining two gears
  // on one.
  for (const auto& c : cases) {
    const auto a = read_arrangement(c.old_text);
    ASSERT_TRUE(a) << c.old_text << ": " << a.error().message;
    EXPECT_EQ(arrangement_text(*a), c.text);
  }
}

// Most cases break the notation; the last three are written properly but exceed what the lathe
// takes. 20:30-35:40-45:50-55:60 has four pairs, and is refused for that although it also needs
// three studs. 20:40:50:60:80 is a single pair with three idlers, so the stud limit refuses it.
TEST(WrittenTrain, TheReasonSaysWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "not a train such as 30:60-68:72 (tooth counts 1 to 32767)"},
      {"30:0", "not a train such as 30:60-68:72 (tooth counts 1 to 32767)"},
      {"30:40000", "not a train such as 30:60-68:72 (tooth counts 1 to 32767)"},
      {"a:b", "not a train such as 30:60-68:72 (tooth counts 1 to 32767)"},
      {"30 :60", "not a train such as 30:60-68:72"},
      {"30:60-", "not a train such as 30:60-68:72"},
      {":60", "not a train such as 30:60-68:72 (tooth counts 1 to 32767)"},
      {"30;60", "not a train such as 30:60-68:72"},
      {"30", "not a train such as 30:60-68:72 (a colon between two gears that mesh)"},
      {"30-60", "not a train such as 30:60-68:72 (a colon between two gears that mesh)"},
      {"30-40-50-60-70", "not a train such as 30:60-68:72 (a colon between two gears that mesh)"},
      {"30:60-68",
       "not a train such as 30:60-68:72 (one gear on the axle and one on the leadscrew)"},
      {"40-25-20:30-127",
       "not a train such as 30:60-68:72 (one gear on the axle and one on the leadscrew)"},
      {"40:20-30-25:127", "not a train such as 30:60-68:72 (at most two gears on one stud)"},
      {"30/120:127:60",
       "not a train such as 30:60-68:72 (an idle gear after a slash stands beside an idler on "
       "a stud)"},
      {"30:127:60/120",
       "not a train such as 30:60-68:72 (an idle gear after a slash stands beside an idler on "
       "a stud)"},
      {"30:60/50-40:69",
       "not a train such as 30:60-68:72 (an idle gear after a slash stands alone beside its "
       "idler)"},
      {"30:127/120-60:69",
       "not a train such as 30:60-68:72 (an idle gear after a slash stands alone beside its "
       "idler)"},
      {"30:127/120/60:69",
       "not a train such as 30:60-68:72 (an idle gear after a slash stands alone beside its "
       "idler)"},
      {"30/60", "not a train such as 30:60-68:72"},
      {"20:30-35:40-45:50-55:60", "a train on the lathe has at most 3 pairs"},
      {"20:40:50:60:80", "a train on the lathe has at most two studs, each an idler or a compound"},
      {"56:60:40-24:30:48",
       "a train on the lathe has at most two studs, each an idler or a compound"},
  };
  for (const auto& c : cases) {
    const auto a = read_arrangement(c.text);
    ASSERT_FALSE(a) << c.text;
    EXPECT_EQ(a.error().kind, frontend::failure::usage) << c.text;
    // The whole message is compared, so rewording one in the reader means changing this table too.
    EXPECT_EQ(a.error().message, c.error) << c.text;
  }
}

}  // namespace
}  // namespace frontend
