// Trains as written and read.
#include "frontend/core/lathe/written_train.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

// Reads gear trains from text into drivers, driven gears and an idler, and writes accepted ones
// back, so that reading and writing must agree character for character. Refused texts must carry a
// message, and the second test pins its exact wording and its kind.
TEST(WrittenTrain, ReadsTrainsAsWrittenAndRefusesTheRest) {
  struct good_case {
    const char* text;
    std::vector<int> drivers, driven;
    int idler;
  };
  // An idler of 0 stands for none. In 40-65-40 the middle number is the idler between one driver
  // and one driven gear, whereas in 30:60-68:72 the dash separates pairs.
  for (const good_case& c :
       std::vector<good_case>{{"30:60-68:72", {30, 68}, {60, 72}, 0},
                              {"40:40", {40}, {40}, 0},
                              {"40-65-40", {40}, {40}, 65},
                              {"20:30-35:40-45:50", {20, 35, 45}, {30, 40, 50}, 0}}) {
    const auto a = read_arrangement(c.text);
    ASSERT_TRUE(a) << c.text << ": " << a.error().message;
    EXPECT_EQ(a->drivers, c.drivers) << c.text;
    EXPECT_EQ(a->driven, c.driven) << c.text;
    EXPECT_EQ(a->idler, c.idler) << c.text;
    EXPECT_EQ(arrangement_text(*a), c.text);
  }
  for (const char* bad : {"", "30", "30:", "30:60-", ":60", "30:60:70", "30-60", "30:0", "30:40000",
                          "a:b", "30:60-68:72-20:30-40:50", "30 :60"}) {
    const auto a = read_arrangement(bad);
    EXPECT_FALSE(a) << bad;
    EXPECT_NE(a.error().message, "") << bad;
  }
}

// Messages are compared whole: 30:0 must add the tooth range, 30:60:70 the pair form, while a
// dangling dash adds nothing. Four well-formed pairs get the limit of 3 instead.
TEST(WrittenTrain, TheReasonSaysWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"30:0", "not a train such as 30:60-68:72 (tooth counts 1 to 32767)"},
      {"30:60-", "not a train such as 30:60-68:72"},
      {"30;60", "not a train such as 30:60-68:72"},
      {"30:60:70", "not a train such as 30:60-68:72 (each pair driver:driven)"},
      {"20:30-35:40-45:50-55:60", "a train on the lathe has at most 3 pairs"},
  };
  for (const auto& c : cases) {
    const auto a = read_arrangement(c.text);
    EXPECT_FALSE(a) << c.text;
    EXPECT_EQ(a.error().kind, frontend::failure::usage) << c.text;
    EXPECT_EQ(a.error().message, c.error) << c.text;
  }
}

}  // namespace
}  // namespace frontend
