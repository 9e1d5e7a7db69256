// chart's page: run as the front end runs it on the mini lathe's gear list
// (with its profile), written with -o, and read back as XML: the facts at
// its head, a table per series, a picture per line, and nothing it loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cli/front_end.h"
#include "frontend/core/split/split_search.h"
#include "tests/fake_disk.h"
#include "tests/xml_check.h"

namespace testing_support {
namespace {

std::string mini_lathe_gears() {
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/mini-lathe.gears", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct page_run {
  int status = -1;
  std::string out, err, page;
};

page_run run_page(std::vector<std::string> args, const std::string& gears) {
  fake_disk disk;
  disk.files["TOOTHSET.DAT"] = gears;
  page_run r;
  frontend::front_end_env env{
      disk,
      [&r](std::string_view text, std::string&) {
        r.out += text;
        return true;
      },
      [&r](std::string_view text) { r.err += text; },
      {},
      nullptr,
      [] { return std::string("2026-01-02"); },
  };
  env.search.pick = [](const std::vector<int>& teeth, const frontend::target_ratio& target,
                       int pairs, double accuracy, const frontend::progress_fn& progress,
                       const frontend::split_rules& rules) {
    const auto tables = frontend::prepare_split(teeth, pairs, nullptr);
    return frontend::pick_for_chart_prepared(*tables, target, pairs, accuracy, progress, rules);
  };
  r.status = frontend::run_front_end(args, env);
  r.page = disk.files.count("chart.html") ? disk.files["chart.html"] : "";
  return r;
}

// The millimetres on the page of one unit of `svg`'s viewBox, drawn in a
// box of `width` by `height` mm that it fills one way; 0 without a viewBox.
double shown_mm_per_unit(const xml_element& svg, double width, double height) {
  std::istringstream box(svg.attribute("viewBox").value_or(""));
  double x = 0, y = 0, w = 0, h = 0;
  if (!(box >> x >> y >> w >> h) || w <= 0 || h <= 0) return 0.0;
  return std::min(width / w, height / h);
}

std::vector<const xml_element*> children_named(const xml_element& e, std::string_view name) {
  std::vector<const xml_element*> found;
  for (const xml_element& c : e.children)
    if (c.name == name) found.push_back(&c);
  return found;
}

TEST(HtmlReport, ThePageOfTheMiniLathe) {
  const page_run r = run_page({"chart", "-s", "me,metric-coarse", "--html", "-o", "chart.html"},
                              mini_lathe_gears());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.page.substr(0, 16), "<!DOCTYPE html>\n");
  const xml_document doc = read_xml(r.page);
  ASSERT_EQ(doc.error, "");
  const xml_element& html = *doc.root;
  EXPECT_EQ(html.name, "html");

  // Nothing to fetch or run: no script, no link, no source or reference
  // outside the page.
  for (const xml_element* e : elements(html)) {
    EXPECT_NE(e->name, "script");
    EXPECT_NE(e->name, "link");
    EXPECT_NE(e->name, "img");
    for (const auto& [key, value] : e->attributes) {
      EXPECT_NE(key, "src");
      EXPECT_NE(key, "href");
      // Only references within the page, such as a clip path's.
      for (std::size_t at = value.find("url("); at != std::string::npos;
           at = value.find("url(", at + 1))
        EXPECT_EQ(value.substr(at, 5), "url(#") << key << "=" << value;
    }
  }
  ASSERT_EQ(elements(html, "style").size(), 1u);
  const std::string style = elements(html, "style")[0]->text;
  for (const char* rule :
       {"@page", "break-inside: avoid", "thead { display: table-header-group; }"})
    EXPECT_NE(style.find(rule), std::string::npos) << rule;
  EXPECT_EQ(style.find("url("), std::string::npos);

  // The head of the page: the title from the gear list's free text, and
  // its facts.
  const std::string title =
      "The change gears of a 7x12 mini lathe: the stock set and 21, 55, 57, 65.";
  EXPECT_EQ(elements(html, "title")[0]->text, title);
  EXPECT_EQ(elements(html, "h1")[0]->text, title);
  std::vector<std::pair<std::string, std::string>> facts;
  const auto dts = elements(html, "dt");
  const auto dds = elements(html, "dd");
  ASSERT_EQ(dts.size(), dds.size());
  for (std::size_t i = 0; i < dts.size(); ++i)
    facts.emplace_back(dts[i]->all_text(), dds[i]->all_text());
  EXPECT_EQ(facts, (std::vector<std::pair<std::string, std::string>>{
                       {"leadscrew", "16 tpi"},
                       {"gears",
                        "20 20 21 30 35 40 40 45 50 55 57 60 65 80 80 (trains of 1 to "
                        "2 pairs)"},
                       {"accuracy", "0.1 %: the fewest pairs within it, else the nearest train"},
                       {"error",
                        "of the lead (advance per turn), in mm and tpi: + longer, - "
                        "shorter"},
                       {"made", "2026-01-02"},
                   }));
  EXPECT_NE(html.all_text().find("module: 1 \u00b7 centres: 82 mm \u00b7 studs: 1 \u00b7 "
                                 "stud-reach: 44 to 110 mm"),
            std::string::npos);

  // A table per series, in the order asked, its header repeated on each
  // page; a line per pitch, each with its picture, ids never shared.
  const auto tables = elements(html, "table");
  ASSERT_EQ(tables.size(), 2u);
  std::set<std::string> ids;
  int outside = 0, lines = 0;
  const std::vector<std::string> series = {"me", "metric-coarse"};
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const auto heads = elements(*tables[t], "th");
    ASSERT_EQ(heads.size(), 7u);
    EXPECT_EQ(heads[0]->text, series[t]);
    std::vector<std::string> names;
    for (std::size_t i = 1; i < heads.size(); ++i) names.push_back(heads[i]->text);
    EXPECT_EQ(names,
              (std::vector<std::string>{"thread", "pitch", "gears", "error", "within", "train"}));
    for (const xml_element* row : elements(*children_named(*tables[t], "tbody").at(0), "tr")) {
      ++lines;
      const auto cells = children_named(*row, "td");
      ASSERT_EQ(cells.size(), 6u);
      const auto svgs = children_named(*cells[5], "svg");
      ASSERT_EQ(svgs.size(), 1u) << cells[0]->all_text();
      EXPECT_EQ(svgs[0]->attribute("width"), "22mm");
      EXPECT_EQ(svgs[0]->attribute("height"), "28mm");
      EXPECT_EQ(svgs[0]->attribute("xmlns"), "http://www.w3.org/2000/svg");
      const double shown = shown_mm_per_unit(*svgs[0], 22.0, 28.0);
      ASSERT_GT(shown, 0.0);
      // Every gear of the train is drawn.
      int gears = 0;
      for (const xml_element* e : elements(*svgs[0]))
        if (auto id = e->attribute("id")) {
          EXPECT_TRUE(ids.insert(*id).second) << *id;
          if (e->name != "polygon" || id->find("gear-") == std::string::npos) continue;
          ++gears;
          // Each gear's outline at least 0.2 mm wide as shown, about a
          // CSS pixel on a screen (before, 0.05 mm: a faint line).
          EXPECT_GE(std::stod(e->attribute("stroke-width").value_or("0")) * shown, 0.2) << *id;
        }
      EXPECT_GE(gears, 3);
      const bool within = row->attribute("class") == "within";
      EXPECT_EQ(cells[4]->all_text(), within ? "\u2713 yes" : "\u2717 not within");
      outside += !within;
    }
  }
  // 37 sizes, one line for those that share a pitch: M1, M1.1 and M1.2,
  // M14 and M16, M18, M20 and M22, ...
  EXPECT_EQ(lines, 2 + 23);
  EXPECT_GE(outside, 1);
  EXPECT_NE(html.all_text().find("M14, M16"), std::string::npos);
  EXPECT_NE(html.all_text().find("M18, M20, M22"), std::string::npos);
}

// With --fit the page says that only trains that fit were searched.
TEST(HtmlReport, TheGearsSayOnlyTrainsThatFit) {
  const page_run r =
      run_page({"chart", "-s", "me", "--fit", "--html", "-o", "chart.html"}, mini_lathe_gears());
  ASSERT_EQ(r.status, 0) << r.err;
  const xml_document doc = read_xml(r.page);
  ASSERT_EQ(doc.error, "");
  const auto dds = elements(*doc.root, "dd");
  ASSERT_GE(dds.size(), 2u);
  EXPECT_EQ(dds[1]->all_text(),
            "20 20 21 30 35 40 40 45 50 55 57 60 65 80 80 (trains of 1 to 2 pairs, only those "
            "that fit)");
}

// A title of its own, markup and all, is text on the page; without a
// profile the rows are unplaced and carry no picture.
TEST(HtmlReport, OwnTitleEscapedAndNoPicturesWithoutAProfile) {
  const page_run r = run_page({"chart", "--threads", "1mm,1.5mm", "--html", "-o", "chart.html",
                               "--title", "<b>Lathe & \"mill\"</b>"},
                              "leadscrew: 3 mm\nSTARTOFDATA\n20\n30\n40\n60\nENDOFDATA\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const xml_document doc = read_xml(r.page);
  ASSERT_EQ(doc.error, "");
  EXPECT_EQ(elements(*doc.root, "h1")[0]->text, "<b>Lathe & \"mill\"</b>");
  EXPECT_TRUE(elements(*doc.root, "svg").empty());
  const auto rows = elements(*doc.root, "tr");
  ASSERT_EQ(rows.size(), 4u);  // two header rows, two threads
  const auto cells = children_named(*rows[2], "td");
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0]->text, "1mm");
  EXPECT_EQ(cells[2]->all_text(), "20:60");
  EXPECT_EQ(cells[3]->all_text(), "exact");
}

// A lathe with a thread dial and a right-hand: train: the setting names
// the dial and the hand, and each row says where the half nut may close
// and how its train turns, in columns of their own.
TEST(HtmlReport, TheDialAndTheTurnsInColumnsOfTheirOwn) {
  const page_run r =
      run_page({"chart", "--threads", "10tpi,1mm LH", "--html", "-o", "chart.html"},
               "leadscrew: 8 tpi\nthread-dial: 16 teeth 8 marks\nmodule: 1\ncentres: 115 mm\n"
               "studs: 2\nstud-reach: 45 to 150 mm\nshaft: 16 mm\nright-hand: 2\ntumbler: yes\n"
               "STARTOFDATA\n20\n30\n40\n50\n60\n80\n127\nENDOFDATA\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const xml_document doc = read_xml(r.page);
  ASSERT_EQ(doc.error, "");
  std::vector<std::string> facts;
  for (const xml_element* dt : elements(*doc.root, "dt")) facts.push_back(dt->text);
  EXPECT_EQ(facts, (std::vector<std::string>{"leadscrew", "dial", "gears", "accuracy", "error",
                                             "keep closed", "hand", "made"}));
  const auto rows = elements(*doc.root, "tr");
  ASSERT_EQ(rows.size(), 4u);  // two header rows, two threads
  const auto heads = children_named(*rows[1], "th");
  ASSERT_EQ(heads.size(), 8u);
  EXPECT_EQ(heads[5]->text, "dial");
  EXPECT_EQ(heads[6]->text, "turns");
  for (std::size_t i = 2; i < 4; ++i) {
    const auto cells = children_named(*rows[i], "td");
    ASSERT_EQ(cells.size(), 8u);
    SCOPED_TRACE(cells[0]->text);
    EXPECT_EQ(cells[5]->text, i == 2 ? "every 2nd" : "keep closed");
    EXPECT_FALSE(cells[6]->text.empty());
  }
}

// With a gear fixed on the axle, a pick that fits no arrangement is drawn
// as written, every one of its gears in the picture.
TEST(HtmlReport, APickThatDoesNotFitIsDrawnWithTheAxleGear) {
  const page_run r = run_page(
      {"chart", "--threads", "0.45mm,2.5mm", "--html", "-o", "chart.html"},
      "leadscrew: 2 mm\nmodule: 1\ncentres: 82 mm\nstud-reach: 44 to 110 mm\nshaft: 12 mm\n"
      "axle-gear: 40\nSTARTOFDATA\n20\n20\n30\n35\n40\n45\n50\n55\n57\n60\n65\n80\n80\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const xml_document doc = read_xml(r.page);
  ASSERT_EQ(doc.error, "");
  int misfits = 0;
  for (const xml_element* row : elements(*doc.root, "tr")) {
    const auto cells = children_named(*row, "td");
    if (cells.size() < 6 || cells[2]->all_text().find("does not fit") == std::string::npos)
      continue;
    ++misfits;
    int gears = 0;
    for (const xml_element* e : elements(*cells[5]))
      if (auto id = e->attribute("id"))
        gears += e->name == "polygon" && id->find("gear-") != std::string::npos;
    EXPECT_EQ(gears, 4) << cells[0]->text;
  }
  EXPECT_EQ(misfits, 2);
}

}  // namespace
}  // namespace testing_support
