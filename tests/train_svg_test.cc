#include "frontend/render/train_svg.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/render/check_text.h"
#include "frontend/render/svg_writer.h"
#include "tests/layout_fixture.h"
#include "tests/xml_check.h"

namespace frontend {
namespace {

using testing_support::element_by_id;
using testing_support::elements;
using testing_support::named_layout;
using testing_support::xml_element;

// A picture read back: it must be well formed to be looked at at all.
struct picture {
  std::string svg;
  xml_element root;
  double x = 0, y = 0, width = 0, height = 0;  // the viewBox

  explicit picture(std::string text) : svg(std::move(text)) {
    testing_support::xml_document doc = testing_support::read_xml(svg);
    EXPECT_EQ(doc.error, "") << svg;
    if (doc.root) root = std::move(*doc.root);
    std::istringstream box(root.attribute("viewBox").value_or(""));
    box >> x >> y >> width >> height;
  }
  const xml_element& get(const std::string& id) const {
    static const xml_element kNone;
    const xml_element* e = element_by_id(root, id);
    EXPECT_NE(e, nullptr) << "no element " << id;
    return e ? *e : kNone;
  }
  bool inside(double px, double py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
};

train_svg_options titled(std::string prefix = "t-") {
  train_svg_options o;
  o.train = "20:50-40:60";
  o.ratio = "ratio 1:3.75";
  o.pitch = "cuts 0.4267 mm";
  o.id_prefix = std::move(prefix);
  return o;
}

point shaft_centre(const named_layout& n, shaft_id s) {
  switch (s) {
    case shaft_id::axle:
      return {0.0, n.profile.centres_mm};
    case shaft_id::stud1:
      return n.layout.studs.at(0);
    case shaft_id::stud2:
      return n.layout.studs.at(1);
    case shaft_id::leadscrew:
      return {};
  }
  return {};
}

std::vector<std::pair<double, double>> polygon_points(const xml_element& e) {
  std::vector<std::pair<double, double>> out;
  std::istringstream in(e.attribute("points").value_or(""));
  double px = 0, py = 0;
  char comma = 0;
  while (in >> px >> comma >> py) out.push_back({px, py});
  return out;
}

class TrainSvgPlaces : public ::testing::TestWithParam<named_layout> {};

// Every shaft and gear where the layout puts it, seen from the gear end:
// the layout's (x, y) at (x, -y), each circle of its size, each outline
// with its tooth count at its tip and root, all inside the viewBox.
TEST_P(TrainSvgPlaces, ShaftsAndGearsStandWhereTheLayoutPutsThem) {
  const named_layout& n = GetParam();
  const lathe_profile& p = n.profile;
  const picture pic(train_svg(p, n.layout, titled()));
  EXPECT_EQ(pic.svg.find(std::string(kFaultColour)), std::string::npos) << "a fitting train in red";

  struct shaft_case {
    std::string id;
    shaft_id shaft;
    double diameter;
  };
  std::vector<shaft_case> shafts = {
      {"t-shaft-axle", shaft_id::axle, p.axle_shaft_mm},
      {"t-shaft-leadscrew", shaft_id::leadscrew, p.leadscrew_shaft_mm}};
  if (n.layout.studs.size() >= 1)
    shafts.push_back({"t-shaft-stud1", shaft_id::stud1, p.stud_shaft_mm});
  if (n.layout.studs.size() >= 2)
    shafts.push_back({"t-shaft-stud2", shaft_id::stud2, p.stud_shaft_mm});
  EXPECT_EQ(elements(pic.root, "circle").size(), shafts.size() + n.layout.gears.size());
  for (const shaft_case& s : shafts) {
    SCOPED_TRACE(s.id);
    const xml_element& c = pic.get(s.id);
    const point at = shaft_centre(n, s.shaft);
    EXPECT_NEAR(c.number("cx").value_or(1e9), at.x, 0.006);
    EXPECT_NEAR(c.number("cy").value_or(1e9), -at.y, 0.006);
    EXPECT_NEAR(c.number("r").value_or(1e9), s.diameter / 2.0, 0.006);
    EXPECT_TRUE(pic.inside(at.x - s.diameter / 2, -at.y - s.diameter / 2));
    EXPECT_TRUE(pic.inside(at.x + s.diameter / 2, -at.y + s.diameter / 2));
  }

  for (const mounted_gear& g : n.layout.gears) {
    const std::string pos(1, g.position);
    SCOPED_TRACE("gear " + pos);
    const point at = shaft_centre(n, g.shaft);
    const xml_element& pitch = pic.get("t-pitch-" + pos);
    EXPECT_NEAR(pitch.number("cx").value_or(1e9), at.x, 0.006);
    EXPECT_NEAR(pitch.number("cy").value_or(1e9), -at.y, 0.006);
    EXPECT_NEAR(pitch.number("r").value_or(1e9), g.pitch_radius_mm, 0.006);
    EXPECT_EQ(pitch.attribute("stroke"), plane_colour(g.plane));

    const xml_element& outline = pic.get("t-gear-" + pos);
    EXPECT_EQ(outline.name, "polygon");
    EXPECT_EQ(outline.attribute("stroke"), plane_colour(g.plane));
    const double root = p.module_mm * (g.teeth - 2.5) / 2.0;
    double nearest = 1e9, furthest = 0;
    int at_tip = 0;
    for (const auto& [px, py] : polygon_points(outline)) {
      const double r = std::hypot(px - at.x, py + at.y);
      nearest = std::min(nearest, r);
      furthest = std::max(furthest, r);
      if (std::abs(r - g.tip_radius_mm) < 0.02) ++at_tip;
      EXPECT_TRUE(pic.inside(px, py)) << px << "," << py;
    }
    EXPECT_NEAR(furthest, g.tip_radius_mm, 0.02);
    EXPECT_NEAR(nearest, root, 0.02);
    EXPECT_EQ(at_tip, 2 * g.teeth) << "two tip corners a tooth";
  }

  // Each gear's letter and teeth are written once, in its plane's colour.
  for (const mounted_gear& g : n.layout.gears) {
    const std::string label = g.position == 'I'
                                  ? "idler " + std::to_string(g.teeth)
                                  : g.position + std::string(" ") + std::to_string(g.teeth);
    int found = 0;
    for (const xml_element* t : elements(pic.root, "text"))
      if (t->text == label) {
        ++found;
        EXPECT_EQ(t->attribute("fill"), plane_colour(g.plane)) << label;
        EXPECT_TRUE(pic.inside(t->number("x").value_or(1e9), t->number("y").value_or(1e9)));
      }
    EXPECT_EQ(found, 1) << label;
  }
}

INSTANTIATE_TEST_SUITE_P(TrainSvg, TrainSvgPlaces,
                         ::testing::Values(testing_support::one_pair_with_idler(),
                                           testing_support::two_pairs(),
                                           testing_support::three_pairs()),
                         [](const auto& test) { return test.param.name; });

TEST(TrainSvg, TheAxleAboveTheLeadscrewAndTheLeftOnTheLeft) {
  // The two-pair train's stud is left of the line of centres.
  const named_layout n = testing_support::two_pairs();
  ASSERT_LT(n.layout.studs[0].x, 0.0);
  const picture pic(train_svg(n.profile, n.layout, titled()));
  const double axle_y = pic.get("t-shaft-axle").number("cy").value_or(0);
  const double lead_y = pic.get("t-shaft-leadscrew").number("cy").value_or(0);
  EXPECT_LT(axle_y, lead_y) << "SVG's y points down: the axle must have the smaller y";
  EXPECT_LT(pic.get("t-shaft-stud1").number("cx").value_or(0), 0.0);
}

// What a picture draws in red: the ids of the outlines (shafts and gears)
// and the lines, each by the shafts at its ends.
struct red_marks {
  std::set<std::string> outlined;
  std::multiset<std::set<shaft_id>> lines;
};

red_marks red_of(const picture& pic, const named_layout& n) {
  const std::string red(kFaultColour);
  red_marks marks;
  std::vector<shaft_id> shafts = {shaft_id::axle, shaft_id::leadscrew};
  for (std::size_t i = 0; i < n.layout.studs.size(); ++i)
    shafts.push_back(i == 0 ? shaft_id::stud1 : shaft_id::stud2);
  auto shaft_at = [&](double x, double y) {
    for (shaft_id s : shafts) {
      const point c = shaft_centre(n, s);
      if (std::hypot(c.x - x, -c.y - y) < 0.01) return s;
    }
    ADD_FAILURE() << "a red line ends at no shaft: " << x << "," << y;
    return shaft_id::axle;
  };
  for (const xml_element* e : elements(pic.root)) {
    if (e->attribute("stroke") != red) continue;
    if (e->name == "line") {
      marks.lines.insert({shaft_at(e->number("x1").value_or(0), e->number("y1").value_or(0)),
                          shaft_at(e->number("x2").value_or(0), e->number("y2").value_or(0))});
    } else {
      marks.outlined.insert(e->attribute("id").value_or(e->name));
    }
  }
  return marks;
}

std::vector<std::string> fault_texts(const train_layout& l) {
  std::vector<std::string> texts;
  for (const layout_check& c : l.checks)
    if (!c.ok) texts.push_back(fault_text(l, c));
  return texts;
}

// A failing train: what each failing check names is outlined in red, a red
// line joins what it measured, and its fault is listed; checks that pass
// leave no red.
TEST(TrainSvg, FaultsInRedExactlyForTheFailingChecks) {
  const named_layout n = testing_support::failing_two_pairs();
  const std::string red(kFaultColour);
  for (bool captions : {true, false}) {
    SCOPED_TRACE(captions ? "with captions" : "without");
    train_svg_options o = titled();
    o.captions = captions;
    const picture pic(train_svg(n.profile, n.layout, o));
    // The angle fault names stud 1, the shaft fault B 80 on it and the
    // leadscrew; the axle and the other gears are fine.
    const red_marks marks = red_of(pic, n);
    EXPECT_EQ(marks.outlined,
              (std::set<std::string>{"t-gear-B", "t-shaft-stud1", "t-shaft-leadscrew"}));
    // Leadscrew to the stud, for its angle and for the gear on it.
    const std::set<shaft_id> lead_to_stud = {shaft_id::leadscrew, shaft_id::stud1};
    EXPECT_EQ(marks.lines, (std::multiset<std::set<shaft_id>>{lead_to_stud, lead_to_stud}));
    std::vector<std::string> red_texts;
    for (const xml_element* t : elements(pic.root, "text"))
      if (t->attribute("fill") == red) red_texts.push_back(t->text);
    if (captions) {
      std::vector<std::string> want = {"does not fit"};
      for (const std::string& f : fault_texts(n.layout)) want.push_back(f);
      EXPECT_EQ(red_texts, want);
      EXPECT_EQ(want,
                (std::vector<std::string>{
                    "does not fit", "stud 1 outside the banjo's angle: 32.1 degrees, at most 20.0",
                    "80 on stud 1 fouls the leadscrew: 45.0 mm between centres, needs "
                    "48.0"}));
    } else {
      EXPECT_TRUE(red_texts.empty());
    }
  }
}

// A train for each kind of fault: the picture outlines each shaft and gear
// the fault is about, and joins the centres it measured, whatever shaft
// that is.
struct fault_drawing_case {
  named_layout n;
  check_kind kind;                        // the kind of its fault
  std::set<std::string> outlined;         // the ids in red, without the prefix
  std::vector<std::set<shaft_id>> lines;  // the red lines' ends
};
void PrintTo(const fault_drawing_case& c, std::ostream* os) { *os << c.n.name; }

class TrainSvgFaults : public ::testing::TestWithParam<fault_drawing_case> {};

TEST_P(TrainSvgFaults, OutlinesWhatEachFaultIsAbout) {
  const fault_drawing_case& c = GetParam();
  const train_layout& l = c.n.layout;
  bool has_kind = false;
  for (const layout_check& check : l.checks) has_kind |= !check.ok && check.kind == c.kind;
  ASSERT_TRUE(has_kind) << "no fault of the kind in " << c.n.name;
  const picture pic(train_svg(c.n.profile, l, titled("")));
  const red_marks marks = red_of(pic, c.n);
  EXPECT_EQ(marks.outlined, c.outlined);
  EXPECT_EQ(marks.lines, std::multiset<std::set<shaft_id>>(c.lines.begin(), c.lines.end()));
  // Each fault is listed under the drawing, in red.
  std::vector<std::string> red_texts;
  for (const xml_element* t : elements(pic.root, "text"))
    if (t->attribute("fill") == kFaultColour && t->text != "does not fit" &&
        t->text != "cannot be placed: drawn nearest")
      red_texts.push_back(t->text);
  EXPECT_EQ(red_texts, fault_texts(l));
}

lathe_profile with_centres(lathe_profile p, double centres) {
  p.centres_mm = centres;
  return p;
}
lathe_profile with_largest_gear(lathe_profile p, int teeth) {
  p.largest_gear = teeth;
  return p;
}
lathe_profile with_angles(lathe_profile p, double lo, double hi) {
  p.angle_min_deg = lo;
  p.angle_max_deg = hi;
  return p;
}

std::vector<fault_drawing_case> fault_drawing_cases() {
  using testing_support::mini_lathe;
  using testing_support::placed;
  const shaft_id axle = shaft_id::axle, stud1 = shaft_id::stud1, stud2 = shaft_id::stud2,
                 lead = shaft_id::leadscrew;
  return {
      {placed("MeetsOnePair", mini_lathe(), {30}, {80}, 20),
       check_kind::meets,
       {"shaft-stud1"},
       {{lead, stud1}}},
      {placed("MeetsTwoPairs", mini_lathe(), {20, 40}, {30, 50}),
       check_kind::meets,
       {"shaft-stud1"},
       {{lead, stud1}}},
      {placed("MeetsThreePairs", mini_lathe(2), {20, 20, 20}, {20, 20, 20}),
       check_kind::meets,
       {"shaft-stud1", "shaft-stud2"},
       {{lead, stud2}}},
      {placed("MeetsTooClose", with_centres(mini_lathe(), 20), {80}, {20}, 20),
       check_kind::meets,
       {"shaft-stud1"},
       {{lead, stud1}}},
      {placed("StudsThreePairsOnOne", mini_lathe(), {20, 20, 20}, {30, 40, 80}),
       check_kind::studs,
       {"shaft-stud2"},
       {{stud1, stud2}}},
      {placed("Reach", mini_lathe(), {40, 40}, {40, 45}),
       check_kind::reach,
       {"shaft-stud1"},
       {{lead, stud1}}},
      {placed("Angle", with_angles(mini_lathe(), 0, 30), {40}, {40}, 65),
       check_kind::angle,
       {"shaft-stud1"},
       {{lead, stud1}}},
      {placed("ShaftTheLeadscrew", mini_lathe(), {20, 30}, {80, 60}),
       check_kind::shaft,
       {"gear-B", "shaft-leadscrew"},
       {{stud1, lead}}},
      {placed("ShaftTheAxle", mini_lathe(), {20, 40}, {30, 80}),
       check_kind::shaft,
       {"gear-C", "shaft-axle"},
       {{stud1, axle}}},
      // Three planes: in two, 40 on stud 1 would foul 30 on stud 2 as well.
      {placed("ShaftAStud", mini_lathe(2, 3), {30, 20, 30}, {40, 30, 60}),
       check_kind::shaft,
       {"gear-B", "shaft-stud2"},
       {{stud1, stud2}}},
      {placed("Gear", mini_lathe(), {80}, {80}, 20),
       check_kind::gear,
       {"gear-A", "gear-D"},
       {{axle, lead}}},
      // The cover is about gears alone: no shaft, no line.
      {placed("Cover", with_largest_gear(mini_lathe(), 60), {40}, {40}, 65),
       check_kind::cover,
       {"gear-I"},
       {}},
  };
}

INSTANTIATE_TEST_SUITE_P(TrainSvg, TrainSvgFaults, ::testing::ValuesIn(fault_drawing_cases()),
                         [](const auto& test) { return test.param.n.name; });

TEST(TrainSvg, ObstaclesOutlinedAndInRedWhereAGearFoulsThem) {
  // 20:50-40:60 on the mini lathe: a 20 mm boss on the axle's centre fouls
  // A; one far off fouls nothing.
  frontend::lathe_profile p = testing_support::mini_lathe();
  lathe_obstacle boss;
  boss.x_mm = 0;
  boss.y_mm = 82;
  boss.diameter_mm = 20;
  boss.planes = every_plane(2);
  lathe_obstacle far = boss;
  far.x_mm = 300;
  p.obstacles = {boss, far};
  const named_layout n = testing_support::placed("Obstacles", p, {20, 40}, {50, 60});
  ASSERT_FALSE(n.layout.fits);
  const picture pic(train_svg(n.profile, n.layout, titled("")));
  const xml_element& fouled = pic.get("obstacle-1");
  EXPECT_EQ(fouled.attribute("stroke"), kFaultColour);
  EXPECT_EQ(fouled.attribute("fill"), "none");
  EXPECT_NEAR(fouled.number("cx").value_or(-1), 0, 1e-9);
  EXPECT_NEAR(fouled.number("cy").value_or(0), -82, 1e-9);
  EXPECT_NEAR(fouled.number("r").value_or(0), 10, 1e-9);
  const xml_element& clear = pic.get("obstacle-2");
  EXPECT_NE(clear.attribute("stroke"), kFaultColour);
  // The picture takes the far one in.
  EXPECT_TRUE(pic.inside(300 + 10, -82));
  EXPECT_EQ(pic.get("gear-A").attribute("stroke"), kFaultColour);
}

// The gear cover's limit stands in the legend where the profile has one.
TEST(TrainSvg, TheCoversLargestGearInTheLegend) {
  frontend::lathe_profile p = testing_support::mini_lathe();
  const named_layout plain = testing_support::placed("Plain", p, {20, 40}, {50, 60});
  EXPECT_EQ(picture(train_svg(plain.profile, plain.layout, titled())).svg.find("gear cover"),
            std::string::npos);
  p.largest_gear = 80;
  const named_layout covered = testing_support::placed("Covered", p, {20, 40}, {50, 60});
  EXPECT_NE(picture(train_svg(covered.profile, covered.layout, titled()))
                .svg.find(">gear cover: at most 80 teeth<"),
            std::string::npos);
}

TEST(TrainSvg, EachOfTwoIdlersDrawnWhereItStands) {
  frontend::lathe_profile p = testing_support::mini_lathe(2);
  p.reach_min_mm = 20;
  // 20-30-35-20: an idler on each stud, I on stud 1 and J on stud 2.
  const train_layout l = place_train(p, {{20}, {20}, 30, 35});
  ASSERT_TRUE(l.fits);
  const picture pic(train_svg(p, l, titled("")));
  for (const auto& [id, at] : {std::pair{"gear-I", l.studs.at(0)}, {"gear-J", l.studs.at(1)}}) {
    const xml_element& g = pic.get(id);
    EXPECT_NE(g.attribute("points"), std::nullopt) << id;
    const xml_element& pitch = pic.get(std::string("pitch-") + id[5]);
    // The picture's numbers to 0.01 mm.
    EXPECT_NEAR(pitch.number("cx").value_or(0), at.x, 0.006) << id;
    EXPECT_NEAR(pitch.number("cy").value_or(0), -at.y, 0.006) << id;
  }
}

TEST(TrainSvg, HostileTextIsEscapedAndStaysText) {
  const named_layout n = testing_support::two_pairs();
  train_svg_options o;
  o.train = "</text><script>alert(\"&amp;\")</script>";
  o.ratio = "it's <b>1 & 2</b>\x01\x7f";
  o.pitch = "bad byte \xff, cut \xe2\x82 short; \xc3\xa9 kept";
  o.id_prefix = "a\"b <c>";
  const picture pic(train_svg(n.profile, n.layout, o));
  const std::set<std::string> allowed = {"svg",  "title",   "rect",   "clipPath", "path",
                                         "line", "polygon", "circle", "text"};
  for (const xml_element* e : elements(pic.root)) {
    EXPECT_TRUE(allowed.count(e->name)) << e->name;
    EXPECT_FALSE(e->attribute("href") || e->attribute("xlink:href") || e->attribute("onload"));
  }
  std::set<std::string> texts;
  for (const xml_element* t : elements(pic.root, "text")) texts.insert(t->text);
  EXPECT_TRUE(texts.count(o.train));
  EXPECT_TRUE(
      texts.count("it's <b>1 & 2</b>, bad byte \xef\xbf\xbd, cut \xef\xbf\xbd\xef\xbf\xbd short; "
                  "\xc3\xa9 kept"));
  EXPECT_EQ(elements(pic.root, "title").at(0)->text.substr(0, o.train.size()), o.train);
  for (const xml_element* e : elements(pic.root))
    if (auto id = e->attribute("id")) {
      EXPECT_TRUE(std::regex_match(*id, std::regex("[A-Za-z_][-\\w.]*")));
    }
  EXPECT_NE(element_by_id(pic.root, "a_b__c_gear-A"), nullptr);
}

TEST(TrainSvg, StandaloneOrInlineAndIdsOfTheirOwn) {
  const named_layout n = testing_support::three_pairs();
  train_svg_options o = titled("row1-");
  const std::string alone = train_svg(n.profile, n.layout, o);
  EXPECT_EQ(alone.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  const picture whole(alone);
  EXPECT_EQ(whole.root.attribute("xmlns"), "http://www.w3.org/2000/svg");
  // On one A4 or Letter page: a 3-pair train and its whole band of reach
  // are larger, so drawn smaller, its shape kept and its scale said.
  auto mm = [](const xml_element& e, const char* key) {
    return std::stod(e.attribute(key).value_or("0"));
  };
  const double scale = mm(whole.root, "width") / whole.width;
  EXPECT_LT(scale, 1.0);
  EXPECT_NEAR(mm(whole.root, "height") / whole.height, scale, 1e-4);
  EXPECT_LE(mm(whole.root, "width"), kPagePictureWidthMm + 0.01);
  EXPECT_LE(mm(whole.root, "height"), kPagePictureHeightMm + 0.01);
  EXPECT_NE(alone.find(">drawn at " + std::to_string(static_cast<int>(scale * 100)) +
                       " % of full size to fit on a page<"),
            std::string::npos);
  // Drawn to scale where it fits: one unit of the viewBox a millimetre on
  // paper, and no word of a scale.
  train_svg_options bare;
  bare.captions = false;
  const picture small(train_svg(n.profile, n.layout, bare));
  EXPECT_EQ(small.root.attribute("width"), svg_number(small.width) + "mm");
  EXPECT_EQ(small.root.attribute("height"), svg_number(small.height) + "mm");
  EXPECT_EQ(small.svg.find("full size"), std::string::npos);

  o.standalone = false;
  o.captions = false;
  o.width = "48mm";
  o.height = "30mm";
  const std::string row1 = train_svg(n.profile, n.layout, o);
  o.id_prefix = "row2-";
  const std::string row2 = train_svg(n.profile, n.layout, o);
  EXPECT_EQ(row1.rfind("<svg ", 0), 0u);
  const picture a(row1), b(row2);
  EXPECT_EQ(a.root.attribute("width"), "48mm");
  EXPECT_EQ(a.root.attribute("height"), "30mm");
  EXPECT_LT(a.height, whole.height) << "no title without captions";

  // On one page the two share no id, and every reference finds its own.
  std::set<std::string> ids;
  for (const picture* pic : {&a, &b}) {
    std::set<std::string> own;
    for (const xml_element* e : elements(pic->root))
      if (auto id = e->attribute("id")) {
        EXPECT_TRUE(ids.insert(*id).second) << *id;
        own.insert(*id);
      }
    for (const xml_element* e : elements(pic->root))
      for (const auto& [key, value] : e->attributes) {
        std::smatch m;
        if (std::regex_search(value, m, std::regex("url\\(#([^)]*)\\)"))) {
          EXPECT_TRUE(own.count(m[1].str())) << value;
        }
      }
  }
}

// The band of the banjo's reach is drawn whole, not cut at the picture's
// edge: every point of it, a whole ring or between the banjo's angles,
// lies within the viewBox.
TEST(TrainSvg, TheBandOfReachIsDrawnWhole) {
  const std::array<std::array<double, 2>, 3> angles = {{{-180, 180}, {-30, 120}, {10, 60}}};
  for (const auto& [a0, a1] : angles) {
    SCOPED_TRACE(a0);
    named_layout n = testing_support::two_pairs();
    n.profile.angle_min_deg = a0;
    n.profile.angle_max_deg = a1;
    const picture pic(train_svg(n.profile, n.layout, titled()));
    for (double r : {n.profile.reach_min_mm, n.profile.reach_max_mm})
      for (double a = a0; a <= a1; a += 1.0) {
        const double rad = a * std::numbers::pi / 180.0;
        // The layout's (-r sin a, r cos a), drawn with y downwards.
        EXPECT_TRUE(pic.inside(-r * std::sin(rad), -r * std::cos(rad))) << r << " at " << a;
      }
  }
}

TEST(TrainSvg, NumbersAreShortAndAlwaysNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, const char*> cases[] = {
      {12.5, "12.5"}, {-0.004, "0"}, {1.0 / 3.0, "0.33"}, {-82.0, "-82"},   {0.07, "0.07"},
      {NAN, "0"},     {inf, "0"},    {-inf, "0"},         {1e9, "1000000"}, {-1e300, "-1000000"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(svg_number(v), text) << v;

  // A stud nowhere and a gear of no size still make a picture of numbers.
  named_layout n = testing_support::two_pairs();
  n.layout.studs[0] = {NAN, inf};
  n.layout.gears[3].tip_radius_mm = NAN;
  n.profile.reach_max_mm = inf;
  const picture pic(train_svg(n.profile, n.layout, titled()));
  EXPECT_EQ(pic.svg.find("nan"), std::string::npos);
  EXPECT_EQ(pic.svg.find("inf"), std::string::npos);
  const picture fine(train_svg(testing_support::three_pairs().profile,
                               testing_support::three_pairs().layout, titled()));
  for (const xml_element* e : elements(fine.root))
    for (const auto& [key, value] : e->attributes)
      EXPECT_FALSE(std::regex_search(value, std::regex("\\d\\.\\d{3}"))) << key << "=" << value;
  EXPECT_LT(fine.svg.size(), 40000u);
}

}  // namespace
}  // namespace frontend
