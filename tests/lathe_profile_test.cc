// Reading the lathe's profile: each key's good and bad values, the keys a
// profile cannot do without, a --profile file over the gear list's lines,
// and the text read back.
#include "frontend/core/lathe/lathe_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {
namespace {

// Feeds the pairs to read_profile_value in the order given, all into one draft, so a pair can be
// refused because of an earlier one. A refused pair fails the test through EXPECT_EQ, and the loop
// goes on to the next. ASSERT_EQ would not compile here, since gtest's fatal checks return without
// a value and this function returns the draft.
profile_draft read_all(const std::vector<std::pair<std::string, std::string>>& lines) {
  profile_draft d;
  for (const auto& [key, value] : lines) {
    const std::string error = read_profile_value(key, value, d).message;
    EXPECT_EQ(error, "") << key << ": " << value;
  }
  return d;
}

// Sets a value as no line could: the settling checks it again.
void put(profile_draft& d, std::string_view key, double number, double top = 0) {
  // `top` is the upper end of a range such as stud-reach and stays 0 for a single number. Several
  // tests use this on a key the draft already holds, where read_profile_value would answer "given
  // twice"; they count on the new value taking the old one's place.
  d.set(key, profile_value{number, top, {}});
}

// A draft that settles without error, built afresh on each call so that a test can erase or
// overwrite keys without touching another's. It gives both shaft and axle-shaft, with different
// sizes, so that a settled profile shows which of the two each shaft took.
profile_draft mini_lathe_draft() {
  return read_all({{"module", "1"},
                   {"centres", "82 mm"},
                   {"studs", "1"},
                   {"stud-reach", "44 to 110 mm"},
                   {"shaft", "12 mm"},
                   {"axle-shaft", "16 mm"},
                   {"clearance", "1 mm"}});
}

// One line of a profile and the whole message expected for it. `name` becomes part of the gtest
// test name, so it has to be unique in the list and hold only letters, digits and underscores.
struct value_case {
  const char* name;
  const char* key;
  const char* value;
  const char* error;  // "" when read
};
// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of value_case. It makes a failure show the case's name instead of gtest's generic
// print of the struct.
void PrintTo(const value_case& c, std::ostream* os) { *os << c.name; }

class LatheProfileValue : public ::testing::TestWithParam<value_case> {};

// Each case starts from an empty draft, so any() tells whether the read left something behind. The
// three checks go together: "82 mm" for centres gives no message, failure::none and a filled
// draft, while a bare "82" gives kNotALength, failure::input and a draft still empty.
TEST_P(LatheProfileValue, ReadsOrNamesTheFault) {
  const value_case& c = GetParam();
  profile_draft d;
  const status read = read_profile_value(c.key, c.value, d);
  EXPECT_EQ(read.message, c.error);
  EXPECT_EQ(read.kind, std::string(c.error).empty() ? failure::none : failure::input);
  EXPECT_EQ(d.any(), std::string(c.error).empty());
}

// The messages shared by several cases. Each starts with its key, so it serves that key alone: a
// bad shaft is also "not a length", but with an example of its own, and is spelled out in its
// case.
const char* const kNotALength = "centres: not a length such as 82 mm or 3.25 in";
const char* const kNotAnObstacle = "obstacle: not an obstacle such as 0 82 50 mm planes 2";
const char* const kNotAReach = "stud-reach: not a range of lengths such as 40 to 115 mm";
// Also the answer for well-formed numbers outside the bounds, such as -20 to 200, and for a unit
// other than degrees. A range within the bounds but in the wrong order has a different message.
const char* const kNotAnAngle =
    "banjo-angle: not a range of degrees within -180 to 180 such as -20 to 100";

// Limits are tried just past the edge or through a unit: 32768 teeth is one over the 32767
// allowed, 400 in is 10160 mm against a limit of 10000 mm, and a dp of 0.9 would be a module of
// about 28.2 mm, coarser than 25.4 mm. The lambda at the end takes each test's name from its case.
INSTANTIATE_TEST_SUITE_P(
    LatheProfile, LatheProfileValue,
    ::testing::Values(
        value_case{"module", "module", "1.5", ""}, value_case{"module_in_mm", "module", "1 mm", ""},
        value_case{"dp", "dp", "24", ""}, value_case{"centres_mm", "centres", "82 mm", ""},
        value_case{"centres_inches_unspaced", "centres", "3.25in", ""},
        value_case{"reach", "stud-reach", "40 to 115 mm", ""},
        value_case{"reach_inches", "stud-reach", "1.5 to 4.5 in", ""},
        value_case{"angle", "banjo-angle", "-20 to 100", ""},
        value_case{"angle_in_degrees", "banjo-angle", "-30 to 120 degrees", ""},
        value_case{"angle_degrees_each_end", "banjo-angle", "-30 Degrees to 120 DEGREES", ""},
        value_case{"angle_in_radians", "banjo-angle", "-0.5 to 2 rad", kNotAnAngle},
        value_case{"studs_2", "studs", "2", ""}, value_case{"shaft_zero", "shaft", "0 mm", ""},
        value_case{"axle_gear", "axle-gear", "56", ""},
        value_case{"largest_gear", "largest-gear", "80", ""},
        value_case{"largest_gear_zero", "largest-gear", "0",
                   "largest-gear: not a number of teeth such as 56"},
        value_case{"planes_3", "planes", "3", ""},
        value_case{"planes_4", "planes", "4", "planes: the shafts hold 2 or 3 gear planes"},
        value_case{"planes_1", "planes", "1", "planes: the shafts hold 2 or 3 gear planes"},
        value_case{"axle_planes", "axle-planes", "1 2", ""},
        value_case{"leadscrew_planes_comma", "leadscrew-planes", "2, 1", ""},
        value_case{"axle_planes_none", "axle-planes", "",
                   "axle-planes: not plane numbers such as 1 or 1 2"},
        value_case{"axle_planes_zero", "axle-planes", "0",
                   "axle-planes: not plane numbers such as 1 or 1 2"},
        value_case{"axle_planes_word", "axle-planes", "inner",
                   "axle-planes: not plane numbers such as 1 or 1 2"},
        value_case{"obstacle_mm", "obstacle", "0 82 50 mm", ""},
        value_case{"obstacle_no_unit", "obstacle", "-10.5 40 25", kNotAnObstacle},
        value_case{"obstacle_no_unit_planes", "obstacle", "0 82 50 planes 2", kNotAnObstacle},
        value_case{"obstacle_planes", "obstacle", "0 82 50 in planes 1 2", ""},
        value_case{"obstacle_two_numbers", "obstacle", "0 82 mm", kNotAnObstacle},
        value_case{"obstacle_zero_across", "obstacle", "0 82 0 mm", kNotAnObstacle},
        value_case{"obstacle_no_planes", "obstacle", "0 82 50 mm planes", kNotAnObstacle},
        value_case{"obstacle_plane_4", "obstacle", "0 82 50 mm planes 4", kNotAnObstacle},
        value_case{"obstacle_feet", "obstacle", "0 82 50 ft", kNotAnObstacle},
        value_case{"obstacle_any_case", "obstacle", "0 82 50 MM Planes 2", ""},
        value_case{"obstacle_behind", "obstacle", "0 143 73 mm behind", ""},
        value_case{"obstacle_behind_and_planes", "obstacle", "0 143 73 mm behind planes 2",
                   kNotAnObstacle},
        value_case{"posts_free", "posts", "free", ""},
        value_case{"posts_one_slot", "posts", "One Slot", ""},
        value_case{"posts_two_slots", "posts", "two slots",
                   "posts: the posts stand free or in one slot"},
        value_case{"smallest_gear", "smallest-gear", "20", ""},
        value_case{"obstacle_beyond_a_lathe", "obstacle", "10001 82 50 mm",
                   "obstacle: beyond what a lathe has: at most 10000 mm"},
        value_case{"obstacle_wider_than_a_lathe", "obstacle", "0 82 400 in",
                   "obstacle: beyond what a lathe has: at most 10000 mm"},
        value_case{"module_zero", "module", "0", "module: not a module such as 1 or 1.5"},
        value_case{"dp_negative", "dp", "-24", "dp: not a diametral pitch such as 24"},
        value_case{"module_exponent", "module", "1e0", "module: not a module such as 1 or 1.5"},
        value_case{"centres_no_unit", "centres", "82", kNotALength},
        value_case{"centres_zero", "centres", "0 mm", kNotALength},
        value_case{"centres_nan", "centres", "nan mm", kNotALength},
        value_case{"centres_inf", "centres", "inf mm", kNotALength},
        value_case{"centres_feet", "centres", "7 ft", kNotALength},
        value_case{"reach_upside_down", "stud-reach", "115 to 40 mm",
                   "stud-reach: upside down: the least reach comes first"},
        value_case{"reach_one_end", "stud-reach", "40 mm", kNotAReach},
        value_case{"reach_negative", "stud-reach", "-5 to 40 mm", kNotAReach},
        value_case{"reach_no_unit", "stud-reach", "40 to 115", kNotAReach},
        value_case{"angle_beyond_half_turn", "banjo-angle", "-20 to 200", kNotAnAngle},
        value_case{"angle_upside_down", "banjo-angle", "100 to -20",
                   "banjo-angle: upside down: the least angle comes first"},
        value_case{"studs_3", "studs", "3", "studs: the banjo carries 1 or 2 studs"},
        value_case{"studs_fraction", "studs", "1.5", "studs: the banjo carries 1 or 2 studs"},
        value_case{"shaft_negative", "shaft", "-1 mm",
                   "shaft: not a length such as 16 mm or 0.625 in"},
        value_case{"axle_gear_zero", "axle-gear", "0",
                   "axle-gear: not a number of teeth such as 56"},
        value_case{"unknown_key", "banjo", "1", "banjo: not a profile key"},
        // Units in any case, and a range with a unit at each end.
        value_case{"centres_upper_case", "centres", "115 MM", ""},
        value_case{"module_upper_case", "module", "1 Mm", ""},
        value_case{"reach_unit_at_each_end", "stud-reach", "45 mm to 150 mm", ""},
        value_case{"reach_inch_to_mm", "stud-reach", "1 IN to 150 mm", ""},
        // Beyond what a lathe has.
        value_case{"centres_beyond", "centres", "10000.1 mm",
                   "centres: beyond what a lathe has: at most 10000 mm"},
        value_case{"centres_huge", "centres",
                   "10000000000000000000000000000000000000000000000000000000000000000000000 mm",
                   "centres: beyond what a lathe has: at most 10000 mm"},
        value_case{"reach_beyond", "stud-reach", "45 to 400 in",
                   "stud-reach: beyond what a lathe has: at most 10000 mm"},
        value_case{"shaft_beyond", "shaft", "20000 mm",
                   "shaft: beyond what a lathe has: at most 10000 mm"},
        value_case{"module_beyond", "module",
                   "1000000000000000000000000000000000000000000000000000000000000",
                   "module: beyond the coarsest change gears: at most 25.4 mm"},
        value_case{"dp_beyond", "dp", "0.9", "dp: beyond the coarsest change gears: at least 1"},
        value_case{"axle_gear_beyond", "axle-gear", "32768",
                   "axle-gear: beyond what a gear has: at most 32767 teeth"}),
    [](const ::testing::TestParamInfo<value_case>& c) { return std::string(c.param.name); });

TEST(LatheProfile, UnitsAndDiametralPitchComeOutInMm) {
  profile_draft d = read_all({{"dp", "24"},
                              {"centres", "3.25 in"},
                              {"stud-reach", "1.5 to 4.5 in"},
                              {"banjo-angle", "-20 to 100"}});
  // Reading dp fills two keys: module with the size in mm, 25.4 / 24 or about 1.058, and dp with
  // the number as given.
  EXPECT_DOUBLE_EQ(*d.number("module"), 25.4 / 24);
  EXPECT_DOUBLE_EQ(*d.number("dp"), 24);
  // Lengths are held in mm whatever unit the line used: 3.25 x 25.4 = 82.55. For the reach, one
  // unit after the second number covers both ends, so 1.5 and 4.5 in become 38.1 and 114.3.
  EXPECT_DOUBLE_EQ(*d.number("centres"), 82.55);
  EXPECT_DOUBLE_EQ(d.find("stud-reach")->number, 38.1);
  EXPECT_DOUBLE_EQ(d.find("stud-reach")->top, 114.3);
  EXPECT_DOUBLE_EQ(d.find("banjo-angle")->number, -20);
  EXPECT_DOUBLE_EQ(d.find("banjo-angle")->top, 100);
}

TEST(LatheProfile, AKeyTwiceIsRefusedAndKeepsTheFirst) {
  profile_draft d = read_all({{"centres", "82 mm"}, {"module", "1"}});
  EXPECT_EQ(read_profile_value("centres", "90 mm", d).message, "centres: given twice");
  // module and dp state the same size, so the second is refused although its own key is new to the
  // draft.
  EXPECT_EQ(read_profile_value("dp", "24", d).message,
            "dp: the gears' size given twice (module or dp)");
  // A refused line must leave the draft as it was: centres is still 82, not 90, and module is
  // still 1, not the 25.4 / 24 that dp would have put there.
  EXPECT_DOUBLE_EQ(*d.number("centres"), 82);
  EXPECT_DOUBLE_EQ(*d.number("module"), 1);
}

TEST(LatheProfile, SettlesWithDefaultsAndPerShaftValues) {
  const outcome<lathe_profile> o = settle_profile(mini_lathe_draft());
  // Checked ahead of the outcome itself so that a failure prints the reason. Both checks are fatal
  // because the lines below dereference the outcome.
  ASSERT_EQ(o.error().message, "");
  ASSERT_TRUE(o);
  const lathe_profile& p = *o;
  EXPECT_EQ(p.studs, 1);
  // Without a banjo-angle the whole turn is open, from -180 to 180 degrees.
  EXPECT_EQ(p.angle_min_deg, -180);
  EXPECT_EQ(p.angle_max_deg, 180);
  // A shaft's own key wins over the general one: the axle keeps its 16 mm, while the leadscrew and
  // the stud fall back to the 12 mm of "shaft".
  EXPECT_EQ(p.axle_shaft_mm, 16);
  EXPECT_EQ(p.leadscrew_shaft_mm, 12);
  EXPECT_EQ(p.stud_shaft_mm, 12);
  EXPECT_EQ(p.clearance_mm, 1);
  EXPECT_EQ(p.axle_gear, 0);
  EXPECT_EQ(p.largest_gear, 0) << "no largest gear is no limit";

  // The draft's own clearance is 1 mm, the same as the default, so the default shows only once the
  // key has been erased.
  profile_draft bare = mini_lathe_draft();
  bare.erase("clearance");
  EXPECT_EQ(settle_profile(bare)->clearance_mm, 1.0);
}

TEST(LatheProfile, SettlingNamesTheKeyMissingOrWrong) {
  // `change` is a plain function pointer, so the lambdas below cannot capture anything; each
  // spoils one thing in the draft handed to it. `error_start` is only the beginning of the
  // message, which leaves the rest of its wording free.
  struct settle_case {
    const char* name;
    void (*change)(profile_draft&);
    const char* error_start;
  };
  const settle_case cases[] = {
      {"no module", [](profile_draft& d) { d.erase("module"); }, "module: missing"},
      {"no centres", [](profile_draft& d) { d.erase("centres"); }, "centres: missing"},
      {"no reach", [](profile_draft& d) { d.erase("stud-reach"); }, "stud-reach: missing"},
      {"reach upside down", [](profile_draft& d) { put(d, "stud-reach", 120, 110); },
       "stud-reach: upside down"},
      {"three studs", [](profile_draft& d) { put(d, "studs", 3); },
       "studs: the banjo carries 1 or 2"},
      {"no shaft for the studs", [](profile_draft& d) { d.erase("shaft"); }, "shaft: missing"},
      {"negative clearance", [](profile_draft& d) { put(d, "clearance", -0.5); },
       "clearance: not a length"},
      {"module zero", [](profile_draft& d) { put(d, "module", 0); }, "module: not a module"},
      {"an axle gear the cover does not take",
       [](profile_draft& d) {
         // The draft holds neither key, so both are set here. 56 teeth against a cover that takes
         // 50 is refused under largest-gear, and the message quotes the axle gear's count.
         put(d, "axle-gear", 56);
         put(d, "largest-gear", 50);
       },
       "largest-gear: below the axle gear's 56 teeth"},
  };
  for (const settle_case& c : cases) {
    profile_draft d = mini_lathe_draft();
    c.change(d);
    const outcome<lathe_profile> o = settle_profile(d);
    EXPECT_FALSE(o) << c.name;
    EXPECT_EQ(o.error().kind, failure::input) << c.name;
    const std::string& error = o.error().message;
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with error_start. The key therefore has to come first in it.
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
  // Every shaft given on its own needs no "shaft:".
  profile_draft d = mini_lathe_draft();
  // The draft already has an axle-shaft, so the two set below complete the three shafts and
  // "shaft" has nothing left to fill.
  d.erase("shaft");
  put(d, "leadscrew-shaft", 12);
  put(d, "stud-shaft", 10);
  ASSERT_TRUE(settle_profile(d));
  EXPECT_EQ(settle_profile(d)->stud_shaft_mm, 10.0);
}

TEST(LatheProfile, TheCoversLargestGearIsSettledAndWritten) {
  profile_draft under = mini_lathe_draft();
  put(under, "largest-gear", 80);
  const lathe_profile p = *settle_profile(under);
  EXPECT_EQ(p.largest_gear, 80);
  // It is written, and read back the same.
  const std::string text = profile_text(p);
  // The newline in front makes the key match only at the start of a line, and the one after it
  // rules out a longer number such as 800.
  EXPECT_NE(text.find("\nlargest-gear: 80\n"), std::string::npos) << text;
  profile_draft again;
  // The leading blank is what remains after the colon of a written line, so the reader has to
  // accept it.
  ASSERT_TRUE(read_profile_value("largest-gear", " 80", again).ok());
  EXPECT_EQ(*again.number("largest-gear"), 80);
  // An axle gear as large as the cover takes goes on.
  put(under, "axle-gear", 80);
  // The limit includes its own value: 80 on a cover that takes 80 settles, whereas 56 over 50 does
  // not.
  EXPECT_TRUE(settle_profile(under));
}

// Goes from draft to profile to text and back again. The exact text is compared first, then read
// line by line into an empty draft, whose profile must write the same text.
TEST(LatheProfile, TextReadsBackToTheSameProfile) {
  profile_draft d = mini_lathe_draft();
  put(d, "banjo-angle", -20, 100);
  put(d, "axle-gear", 56);
  ASSERT_TRUE(read_profile_value("planes", "3", d).ok());
  ASSERT_TRUE(read_profile_value("leadscrew-planes", "1 3", d).ok());
  ASSERT_TRUE(read_profile_value("obstacle", "0 82 50 mm planes 2", d).ok());
  // Given in inches to show the conversion: -1, 0.5 and 2 in are written below as -25.4, 12.7 and
  // 50.8 mm.
  ASSERT_TRUE(read_profile_value("obstacle", "-1 0.5 2 in", d).ok());
  const lathe_profile p = *settle_profile(d);
  const std::string text = profile_text(p);
  // The text holds settled values, not the lines that were read. "shaft" is gone, replaced by a
  // line for each of the three shafts. axle-planes, which was not given and so means every plane,
  // has no line, and neither has the absent largest-gear.
  EXPECT_EQ(text,
            "module: 1\ncentres: 82 mm\nstuds: 1\nstud-reach: 44 to 110 mm\n"
            "banjo-angle: -20 to 100\naxle-shaft: 16 mm\nleadscrew-shaft: 12 mm\n"
            "stud-shaft: 12 mm\nclearance: 1 mm\naxle-gear: 56\nplanes: 3\n"
            "leadscrew-planes: 1 3\nobstacle: 0 82 50 mm planes 2\nobstacle: -25.4 12.7 50.8 mm\n");
  profile_draft again;
  std::size_t at = 0;
  while (at < text.size()) {
    // Counts on each line ending in a newline, the last one included. Without it `end` would be
    // npos, `at` would wrap round to 0, and the text would be read again from the top.
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    const std::size_t colon = line.find(':');
    ASSERT_TRUE(read_profile_value(line.substr(0, colon), line.substr(colon + 1), again).ok())
        << line;
    at = end + 1;
  }
  const lathe_profile q = *settle_profile(again);
  EXPECT_EQ(profile_text(q), text);
  EXPECT_EQ(q.axle_gear, 56);
  EXPECT_EQ(q.angle_min_deg, -20);
  // No line of the text says this, so it comes from the default being filled in again, for the 3
  // planes that were read back.
  EXPECT_EQ(q.axle_planes, every_plane(3));
  // Plane n is bit n - 1, so planes 1 and 3 give 0b101, and plane 2 alone gives 0b010 for the
  // first obstacle.
  EXPECT_EQ(q.leadscrew_planes, 0b101u);
  ASSERT_EQ(q.obstacles.size(), 2u);
  EXPECT_EQ(q.obstacles[0].planes, 0b010u);
  EXPECT_EQ(q.obstacles[1].planes, every_plane(3));  // every plane when not said
}

TEST(LatheProfile, PlanesDefaultToTwoAndEveryPlaneAndStayWithinTheLathe) {
  const lathe_profile p = *settle_profile(mini_lathe_draft());
  EXPECT_EQ(p.planes, 2);
  EXPECT_EQ(p.axle_planes, every_plane(2));
  EXPECT_EQ(p.leadscrew_planes, every_plane(2));
  EXPECT_TRUE(p.obstacles.empty());
  struct beyond_case {
    const char* key;
    const char* value;
    const char* error;
  };
  // The reader accepts plane 3 because some lathes have it. Only settling knows this lathe's
  // count, 2 when no planes line is given, so each line below must read well and then fail to
  // settle.
  const beyond_case cases[] = {
      {"axle-planes", "1 3", "axle-planes: plane 3 on a lathe of 2 planes"},
      {"leadscrew-planes", "3", "leadscrew-planes: plane 3 on a lathe of 2 planes"},
      {"obstacle", "0 82 50 mm planes 3", "obstacle: plane 3 on a lathe of 2 planes"},
  };
  for (const beyond_case& c : cases) {
    profile_draft d = mini_lathe_draft();
    ASSERT_TRUE(read_profile_value(c.key, c.value, d).ok()) << c.key;
    const outcome<lathe_profile> settled = settle_profile(d);
    ASSERT_FALSE(settled) << c.key;
    EXPECT_EQ(settled.error().message, c.error);
    EXPECT_EQ(settled.error().kind, failure::input);
  }
  // An obstacle may come more than once, each line one more, in order.
  profile_draft list = mini_lathe_draft();
  // Unlike centres, a second obstacle line is not "given twice": it is added to the list under the
  // same key.
  ASSERT_TRUE(read_profile_value("obstacle", "0 82 50 mm", list).ok());
  ASSERT_TRUE(read_profile_value("obstacle", "10 20 30 mm", list).ok());
  ASSERT_EQ(list.find("obstacle")->obstacles.size(), 2u);
  // The third number on the line is the diameter, so 30 here shows that the second line came
  // second and did not replace the first.
  EXPECT_EQ(list.find("obstacle")->obstacles[1].diameter_mm, 30);
}

}  // namespace
}  // namespace frontend
