// The web page used as a person uses it, in Chromium through puppeteer-core
// (tests/page_walk.js): typing, a lathe picked, a row tapped, a download, a
// print; at 360 x 800 with touch and at 1280 x 900, from file://. What the
// page shows is held against the program. Skipped where the page is not
// built, or Node, Chromium or puppeteer-core is missing (npm install
// puppeteer-core@25 in the web build's directory; TOOTHSET_PUPPETEER names
// another directory that holds node_modules/puppeteer-core).
//
// TOOTHSET_WEB_SHOTS=doc keeps the screenshots there: web-phone.png,
// web-desktop.png (a fresh open to the first train), web-tap-phone.png (an
// idler row tapped), web-print.png (the answer printed).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/lathe/shipped_profiles.h"
#include "tests/browser.h"
#include "tests/program_runner.h"
#include "tests/web_support.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

std::string puppeteer_dir() {
  if (const char* set = std::getenv("TOOTHSET_PUPPETEER"); set && *set) return set;
  return web_build();
}

#define SKIP_WITHOUT_PUPPETEER()                                                                 \
  do {                                                                                           \
    SKIP_WITHOUT_WEB(true);                                                                      \
    if (!fs::exists(puppeteer_dir() + "/node_modules/puppeteer-core"))                           \
      GTEST_SKIP() << "no puppeteer-core: npm install puppeteer-core@25 in " << puppeteer_dir(); \
  } while (false)

// A screen the page is looked at on.
struct screen {
  int width, height;
  const char* name;  ///< "phone", "desktop": the screenshots' names
};
constexpr screen kPhone{360, 800, "phone"};
constexpr screen kDesktop{1280, 900, "desktop"};

// What a walk of page_walk.js came to: its lines "name: value" by name, in
// order.
struct walk_result {
  int status = -1;
  std::string output;
  std::map<std::string, std::vector<std::string>> values;
  std::string dir;  ///< where its screenshots and downloads are
  /// The one value of `name`; empty when it has none.
  std::string one(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() || it->second.empty() ? "" : it->second.front();
  }
  std::vector<std::string> all(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::vector<std::string>{} : it->second;
  }
};

walk_result walk(const std::string& name, const screen& on, const temp_dir& out,
                 const std::string& fragment = "") {
  const std::string page = out.file("toothset.html");
  fs::copy_file(page_file(), page, fs::copy_options::overwrite_existing);
  walk_result r;
  r.dir = out.path();
  const tool_run run =
      run_tool({"node", source("tests/page_walk.js"), puppeteer_dir(), chromium_path(), page, name,
                std::to_string(on.width), std::to_string(on.height), out.path(), fragment},
               240);
  r.status = run.status;
  r.output = run.output;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) {
      const std::size_t bare = line.find(':');
      if (bare != std::string::npos && bare + 1 == line.size())
        r.values[line.substr(0, bare)].push_back("");
      continue;
    }
    r.values[line.substr(0, colon)].push_back(line.substr(colon + 2));
  }
  return r;
}

// The page asked for nothing but itself, its worker and its own data, and
// its script threw nothing.
void expect_clean(const walk_result& r, const std::string& prefix = "") {
  EXPECT_EQ(r.all("requests"), std::vector<std::string>{}) << r.output;
  EXPECT_EQ(r.all("errors"), std::vector<std::string>{}) << r.output;
  EXPECT_EQ(r.one(prefix + "blocked"), "") << r.output;
}

void keep(const walk_result& r, const std::string& file, const std::string& as) {
  const char* dir = std::getenv("TOOTHSET_WEB_SHOTS");
  if (!dir || !*dir) return;
  fs::copy_file(r.dir + "/" + file, std::string(dir) + "/" + as,
                fs::copy_options::overwrite_existing);
}

std::vector<std::string> cells_of(const std::string& csv_line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (char c : csv_line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

// The column `heading` of the program's CSV `csv`, a cell a row.
std::vector<std::string> csv_column(const std::string& csv, const std::string& heading) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> head = cells_of(line);
  const auto at =
      static_cast<std::size_t>(std::find(head.begin(), head.end(), heading) - head.begin());
  std::vector<std::string> column;
  while (std::getline(in, line)) column.push_back(at < head.size() ? cells_of(line)[at] : "");
  return column;
}

// The first cell of each row the page shows ("train | error | fits").
std::vector<std::string> first_cells(const std::vector<std::string>& rows) {
  std::vector<std::string> cells;
  for (const std::string& row : rows) cells.push_back(row.substr(0, row.find(" | ")));
  return cells;
}

// The bench lathe's profile with its centres `centres` mm apart, as the
// page's details write it.
std::string my_bench_lathe(int centres) {
  return "module: 1\ncentres: " + std::to_string(centres) +
         " mm\nstuds: 2\nstud-reach: 45 to 150 mm\nbanjo-angle: -30 to 120\naxle-shaft: 20 "
         "mm\nleadscrew-shaft: 16 mm\nstud-shaft: 16 mm\nclearance: 1 mm\nplanes: 2\n";
}

// The trains the program's find ranks, as its CSV writes them; with
// `profile`, that text is the file my.profile.
std::vector<std::string> program_trains(const std::vector<std::string>& args,
                                        const std::string& profile = "") {
  std::vector<std::string> with_csv = args;
  with_csv.push_back("--csv");
  run_result found;
  if (profile.empty()) {
    found = program(with_csv);
  } else {
    temp_dir dir;
    put_examples(dir);
    dir.write("my.profile", profile);
    run_options o;
    o.args = with_csv;
    found = run_program(dir, toothset_binary(), "", o);
  }
  EXPECT_EQ(found.status, 0) << found.errors;
  return csv_column(found.console, "train");
}

class WebPageOn : public testing::TestWithParam<screen> {};

// A fresh open: the lathe offered, the thread typed, Run, and the first
// train as the program ranks it, with its checks and its picture.
TEST_P(WebPageOn, AFreshOpenToTheFirstTrain) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("first", GetParam(), out);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> base = {
      "find", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "--fit", "-t", "1.5mm"};
  const std::vector<std::string> trains = program_trains(base);
  ASSERT_FALSE(trains.empty());
  EXPECT_EQ(first_cells(r.all("rows")), trains);
  EXPECT_EQ(r.one("card"), trains.front());
  EXPECT_EQ(r.one("verdict"), "fits");
  const run_result checks = program({"fit", trains.front(), "-g", "mini-lathe.gears", "--profile",
                                     "mini-lathe", "-t", "1.5mm", "--csv"});
  EXPECT_EQ(r.all("checks").size(), csv_column(checks.console, "ok").size());
  for (const std::string& c : r.all("checks")) EXPECT_EQ(c, "ok");
  EXPECT_EQ(r.one("scrollWidth"), std::to_string(GetParam().width));
  EXPECT_GE(std::stod(r.one("labelPx")), 11.0);
  // The job stands within the first screen on open; the answer in view
  // after Run.
  const std::vector<std::string> bottoms = r.all("firstScreen");
  ASSERT_EQ(bottoms.size(), 3u) << r.output;
  for (const std::string& b : bottoms) EXPECT_LT(std::stoi(b), GetParam().height) << r.output;
  EXPECT_LT(std::stoi(r.one("answerTop")), GetParam().height);
  expect_clean(r);
  // The figure goes to doc/web.md, not into a verdict here.
  RecordProperty("open_to_answer_ms", r.one("openToAnswerMs"));
  std::cout << "open to the first train: " << r.one("openToAnswerMs") << " ms, the job "
            << r.one("seconds") << " s\n";
  keep(r, "first.png", std::string("web-") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, WebPageOn, testing::Values(kPhone, kDesktop),
                         [](const testing::TestParamInfo<screen>& s) {
                           return std::string(s.param.name);
                         });

// Picking the bench lathe after the mini lathe: the bench lathe's keys
// alone, none of the mini lathe's gear cover, in the page and the address.
TEST(WebPage, PickingALatheSetsEveryKeyToThatLathes) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("lathe", kPhone, out);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(first_cells(r.all("rows")), program_trains({"find", "-g", "TOOTHSET.DAT", "--profile",
                                                        "bench-lathe", "--fit", "-t", "13tpi"}));
  // Every shipped lathe is offered, and my lathe.
  std::vector<std::string> lathes;
  for (const frontend::shipped_profile& p : frontend::shipped_profiles())
    lathes.emplace_back(p.name);
  lathes.push_back("mine");
  EXPECT_EQ(r.all("lathes"), lathes);
  ASSERT_FALSE(r.all("setting").empty()) << r.output;
  for (const std::string& line : r.all("setting")) EXPECT_EQ(line.find("cover"), std::string::npos);
  EXPECT_EQ(r.one("hash"), "#lathe=bench-lathe&thread=13+tpi");
  EXPECT_EQ(r.one("stored"), "#lathe=bench-lathe&thread=13+tpi");
  const std::vector<std::string> details = r.all("details");
  EXPECT_NE(std::find(details.begin(), details.end(), "centres: 115 mm"), details.end());
  for (const std::string& d : details) EXPECT_EQ(d.find("largest-gear"), std::string::npos) << d;
  // Its centres changed: my lathe, the bench lathe's other keys kept.
  EXPECT_EQ(r.one("mine.lathe"), "mine");
  const std::string hash = r.one("mine.hash");
  for (const char* key :
       {"p.centres=116+mm", "p.module=1", "p.studs=2", "p.stud-reach=45+to+150+mm"})
    EXPECT_NE(hash.find(key), std::string::npos) << key << " in " << hash;
  EXPECT_EQ(first_cells(r.all("mine.rows")),
            program_trains(
                {"find", "-g", "TOOTHSET.DAT", "--profile", "my.profile", "--fit", "-t", "13tpi"},
                my_bench_lathe(116)));
  expect_clean(r);
}

// A number alone is asked about: millimetres or threads per inch, each a
// button; the button runs the job with its unit.
TEST(WebPage, ABareNumberIsAskedMillimetresOrThreadsPerInch) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("bare", kPhone, out);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.one("asked.message"), "Is 13 a pitch in millimetres or threads per inch?");
  EXPECT_EQ(r.all("asked.buttons"), (std::vector<std::string>{"13 mm", "13 TPI"}));
  EXPECT_TRUE(r.all("asked.rows").empty());
  EXPECT_EQ(first_cells(r.all("answered.rows")),
            program_trains({"find", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "--fit",
                            "-t", "13tpi"}));
  EXPECT_EQ(r.one("answered.hash"), "#lathe=mini-lathe&thread=13&unit=tpi");
  expect_clean(r, "answered.");
}

struct tap_case {
  const char* name;
  std::string fragment;
  std::vector<std::string> lathe;  ///< the program's gear list and profile options
  std::string thread;
};

void PrintTo(const tap_case& c, std::ostream* os) { *os << c.name; }

class WebPageTap : public testing::TestWithParam<tap_case> {};

// Each row with an idler, tapped: the program's checks of the train as the
// row writes it, every idler in its place, in the address too; each row
// the page offers fits, and its checks say so.
TEST_P(WebPageTap, ATappedIdlerRowShowsTheProgramsChecksOfItsTrain) {
  SKIP_WITHOUT_PUPPETEER();
  const tap_case& c = GetParam();
  temp_dir out;
  const walk_result r = walk("tap", kPhone, out, c.fragment);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> rows = r.all("taps.row");
  ASSERT_FALSE(rows.empty()) << r.output;
  const std::vector<std::string> cards = r.all("taps.card"), verdicts = r.all("taps.verdict");
  ASSERT_EQ(cards.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string train = rows[i].substr(0, rows[i].find(" / "));
    EXPECT_EQ(cards[i], train);
    std::vector<std::string> fit = {"fit", train};
    fit.insert(fit.end(), c.lathe.begin(), c.lathe.end());
    fit.insert(fit.end(), {"-t", c.thread});
    const run_result checks = program(fit);
    EXPECT_EQ(checks.status, 0) << train << checks.errors;
    EXPECT_EQ(verdicts[i], "fits") << train << " fits by its row";
    EXPECT_NE(r.all("taps.hash")[i].find("tap=" + train), std::string::npos);
  }
  expect_clean(r);
  if (std::string(c.name) == "OnePairIdlers") keep(r, "tap.png", "web-tap-phone.png");
}

const tap_case kTapCases[] = {
    {"OnePairIdlers",
     "lathe=mw210v&thread=1.5mm",
     {"--teeth", "20,25,30,35,40,45,50,55,60,65,70,75,80", "--profile", "mw210v"},
     "1.5mm"},
    {"TwoPairIdlers",
     "lathe=bench-lathe&thread=13tpi",
     {"-g", "TOOTHSET.DAT", "--profile", "bench-lathe"},
     "13tpi"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebPageTap, testing::ValuesIn(kTapCases),
                         [](const testing::TestParamInfo<tap_case>& c) {
                           return std::string(c.param.name);
                         });

// A chart's thread tapped: the program's checks of its train for its
// pitch.
TEST(WebPage, AChartsTappedThreadShowsItsTrainsChecks) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("charttap", kPhone, out, "command=chart&lathe=bench-lathe&series=unc");
  ASSERT_EQ(r.status, 0) << r.output;
  const run_result chart = program({"chart", "-g", "TOOTHSET.DAT", "--profile", "bench-lathe",
                                    "--series", "unc", "--fit", "--csv"});
  ASSERT_EQ(chart.status, 0) << chart.errors;
  // The fourth line of the chart: its threads of one pitch together.
  std::vector<std::string> trains = csv_column(chart.console, "train"),
                           pitches = csv_column(chart.console, "pitch");
  std::vector<std::pair<std::string, std::string>> lines;
  for (std::size_t i = 0; i < trains.size(); ++i)
    if (lines.empty() || lines.back() != std::pair(trains[i], pitches[i]))
      lines.emplace_back(trains[i], pitches[i]);
  ASSERT_GE(lines.size(), 4u);
  const auto& [train, pitch] = lines[3];
  EXPECT_EQ(r.one("card"), train);
  const run_result fit =
      program({"fit", train, "-g", "TOOTHSET.DAT", "--profile", "bench-lathe", "-t", pitch});
  EXPECT_EQ(r.one("verdict"), fit.status == 0 ? "fits" : "does not fit")
      << fit.console << fit.errors;
  EXPECT_EQ(r.all("checks").size(),
            csv_column(program({"fit", train, "-g", "TOOTHSET.DAT", "--profile", "bench-lathe",
                                "-t", pitch, "--csv"})
                           .console,
                       "ok")
                .size());
  EXPECT_GE(std::stod(r.one("labelPx")), 11.0);
  expect_clean(r);
  // The tapped thread kept in the address: opened afresh, the same train.
  EXPECT_NE(r.one("hash").find("tap="), std::string::npos) << r.one("hash");
  EXPECT_EQ(r.one("again.card"), train);
  EXPECT_EQ(r.one("again.verdict"), r.one("verdict"));
  EXPECT_EQ(r.all("again.checks"), r.all("checks"));
  expect_clean(r, "again.");
}

// A train on a gearbox lathe whose profile gives no banjo: what it cuts
// through each lever position, the program's rows, and no verdict.
TEST(WebPage, AFitWithoutTheBanjoShowsWhatEachLeverPositionCuts) {
  SKIP_WITHOUT_PUPPETEER();
  struct gearbox_case {
    std::string fragment;
    std::vector<std::string> args;
  };
  const gearbox_case cases[] = {
      {"command=fit&lathe=14x40-gearbox&train=30:127:60",
       {"fit", "30:127:60", "--profile", "14x40-gearbox"}},
      {"command=fit&lathe=12x36-gearbox&gears=teeth&teeth=24,38,44,48,52&train=24:48&thread=20tpi",
       {"fit", "24:48", "--teeth", "24,38,44,48,52", "--profile", "12x36-gearbox", "-t", "20tpi"}},
  };
  for (const gearbox_case& c : cases) {
    SCOPED_TRACE(c.fragment);
    temp_dir out;
    const walk_result r = walk("look", kPhone, out, c.fragment);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> args = c.args;
    args.push_back("--csv");
    const run_result fit = program(args);
    ASSERT_EQ(fit.status, 0) << fit.errors;
    const std::vector<std::string> levers = csv_column(fit.console, "levers"),
                                   pitches = csv_column(fit.console, "pitch"),
                                   units = csv_column(fit.console, "unit");
    ASSERT_FALSE(levers.empty());
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < levers.size(); ++i)
      rows.push_back(levers[i] + " | " + pitches[i] + " " + units[i]);
    std::vector<std::string> shown;
    for (const std::string& row : r.all("rows")) {
      const std::size_t second = row.find(" | ", row.find(" | ") + 3);
      shown.push_back(row.substr(0, second));
    }
    EXPECT_EQ(shown, rows) << r.output;
    EXPECT_EQ(r.one("verdict"), "");
    EXPECT_NE(r.one("notice").find("not the banjo"), std::string::npos) << r.output;
    EXPECT_EQ(r.one("scrollWidth"), "360");
    EXPECT_EQ(r.all("wide"), std::vector<std::string>{}) << r.output;
    expect_clean(r);
  }
}

// The page at a job of a table of jobs, on both screens.
struct width_case {
  const char* name;
  std::string fragment;
};

void PrintTo(const width_case& c, std::ostream* os) { *os << c.name; }

class WebPageWidth : public testing::TestWithParam<std::tuple<width_case, screen>> {};

const char* const kThirtyGears =
    "20,24,25,28,30,32,33,35,36,38,40,42,44,45,46,48,50,52,54,55,56,57,60,63,65,70,72,75,80,90";

// Nothing is wider than the screen: long lists wrap, wide tables scroll in
// their own box.
TEST_P(WebPageWidth, NothingIsWiderThanTheScreen) {
  SKIP_WITHOUT_PUPPETEER();
  const auto& [c, on] = GetParam();
  temp_dir out;
  const walk_result r = walk("look", on, out, c.fragment);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.one("scrollWidth"), std::to_string(on.width)) << r.output;
  EXPECT_EQ(r.all("wide"), std::vector<std::string>{}) << r.output;
  EXPECT_EQ(r.one("openWidth"), std::to_string(on.width)) << r.output;
  // Something is shown: an answer or its message.
  EXPECT_TRUE(!r.all("rows").empty() || !r.one("card").empty() || !r.one("message").empty() ||
              !r.one("notice").empty())
      << r.output;
  expect_clean(r);
}

const width_case kWidthCases[] = {
    {"Find", "thread=1.5mm"},
    {"FindRatio", "ratio=127/60&lathe=mine"},
    {"Chart", "command=chart&series=metric-coarse,unc,bsw"},
    {"ChartThreePairs", "command=chart&lathe=bench-lathe&series=metric-coarse,bsw&pairs=3"},
    {"Fit", "command=fit&lathe=bench-lathe&train=30:72-68:60&thread=1.5mm"},
    {"FitFails", "command=fit&lathe=bench-lathe&train=30:60-68:72&thread=1.5mm"},
    {"FitGearbox", "command=fit&lathe=14x40-gearbox&train=30:127:60"},
    {"FitThreePairs", "command=fit&lathe=bench-lathe&train=30:60-68:72-40:50&thread=1mm"},
    {"Draw", "command=draw&lathe=bench-lathe&train=30:60-68:72&thread=1.5mm"},
    {"Buy", "command=buy&series=metric-fine&fit=0"},
    {"ThirtyGearsThreePairs", std::string("lathe=mine&gears=teeth&teeth=") + kThirtyGears +
                                  "&leadscrew=8tpi&thread=1.5mm&pairs=3"},
    {"NoneFits", "gears=teeth&teeth=20,21,22,23&thread=1mm"},
    {"Refused", "thread=M999"},
    {"LineBreak", "p.module=1%0Aleadscrew:%202mm&lathe=mine&thread=1mm"},
    {"HostileKeys", "gears=__proto__&command=a%22b&thread=1mm"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebPageWidth,
                         testing::Combine(testing::ValuesIn(kWidthCases),
                                          testing::Values(kPhone, kDesktop)),
                         [](const testing::TestParamInfo<std::tuple<width_case, screen>>& c) {
                           return std::string(std::get<0>(c.param).name) +
                                  std::get<1>(c.param).name;
                         });

// Where trains can be made but none fits, the page says which comes
// nearest, why it does not fit and what would help, as the program does.
TEST(WebPage, NoneFitsShowsTheNearestTrainAndWhy) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("look", kPhone, out, "gears=teeth&teeth=20,21,22,23&thread=1mm");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(
      r.one("notice"),
      "None of the trains of 1 to 2 pairs fits this lathe. The best of them, 20:22-21:23 "
      "(+31.77 %), does not: the gears reach 43.0 mm; the axle is 82.0 mm from the leadscrew. What "
      "helps: trains of 3 pairs need a banjo of two studs; this one carries 1.");
  const run_result found =
      program({"find", "--teeth", "20,21,22,23", "--profile", "mini-lathe", "-t", "1mm", "--fit"});
  EXPECT_NE(found.console.find("20:22-21:23 (+31.77 %): the gears reach 43.0 mm; the axle is 82.0 "
                               "mm from the leadscrew."),
            std::string::npos)
      << found.console;
}

// A link the page wrote before it asked for the job first still opens
// its job.
TEST(WebPage, AnOlderLinkOpensItsJob) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("look", kPhone, out, "gears=mini-lathe&target=1mm&fit=1&row=1");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(first_cells(r.all("rows")),
            program_trains({"find", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "--fit",
                            "-t", "1mm"}));
  const walk_result ratio =
      walk("look", kPhone, out, "gears=teeth&teeth=20,25,127,60&target=127/60");
  ASSERT_EQ(ratio.status, 0) << ratio.output;
  EXPECT_EQ(first_cells(ratio.all("rows")),
            program_trains({"find", "--teeth", "20,25,127,60", "-r", "127/60"}));
}

// A tapped train's link, opened in another browser, shows that train.
TEST(WebPage, ABookmarkShowsTheSameAnswer) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("bookmark", kDesktop, out, "lathe=bench-lathe&thread=1.25mm");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.one("link").find("tap="), std::string::npos) << r.one("link");
  EXPECT_EQ(r.one("again.card"), r.one("was.card"));
  EXPECT_EQ(r.one("again.card"), first_cells(r.all("was.rows")).at(2));
  EXPECT_EQ(r.all("again.rows"), r.all("was.rows"));
  EXPECT_EQ(r.one("again.verdict"), r.one("was.verdict"));
  expect_clean(r, "again.");
}

// The table downloaded is the program's CSV, byte for byte.
TEST(WebPage, EachTableDownloadsAsTheProgramsCsv) {
  SKIP_WITHOUT_PUPPETEER();
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"lathe=bench-lathe&thread=13tpi",
       {"find", "-g", "TOOTHSET.DAT", "--profile", "bench-lathe", "-t", "13tpi", "--fit"}},
      {"command=chart&series=unc",
       {"chart", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "--series", "unc", "--fit"}},
  };
  for (const auto& [fragment, args] : cases) {
    temp_dir out;
    const walk_result r = walk("csv", kDesktop, out, fragment);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(r.all("files").size(), 1u) << r.output;
    std::vector<std::string> csv = args;
    csv.push_back("--csv");
    const run_result expected = program(csv);
    ASSERT_EQ(expected.status, 0) << expected.errors;
    EXPECT_EQ(out.read(r.one("files")), expected.console) << fragment;
  }
}

// Printed, the answer and its picture, not the form.
TEST(WebPage, PrintsTheAnswerAndThePictureWithoutTheForm) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("print", kDesktop, out, "lathe=bench-lathe&thread=1.5mm");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.all("hidden"), (std::vector<std::string>{"true", "true", "false"}));
  std::string error;
  const auto image = pdf_page_image(out.file("page.pdf"), 1, 60, error);
  ASSERT_TRUE(image) << error;
  EXPECT_GT(image->height, image->width);  // A4 upright
  const tool_run png = run_tool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1",
                                 "-singlefile", out.file("page.pdf"), out.file("print")});
  ASSERT_EQ(png.status, 0) << png.output;
  keep(r, "print.png", "web-print.png");
}

// Markup put into the page from outside: its handler and its script do
// not run, since the policy lets the page's own script alone run.
TEST(WebPage, AnInjectedHandlerDoesNotRun) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("inject", kPhone, out, "thread=1mm");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.one("injected"), "");
  EXPECT_NE(r.one("blocked").find("script-src"), std::string::npos) << r.output;
  const std::string policy = r.one("policy");
  EXPECT_NE(policy.find("script-src 'sha256-"), std::string::npos) << policy;
  EXPECT_EQ(policy.find("unsafe-inline' 'wasm"), std::string::npos) << policy;
  EXPECT_EQ(policy.find("script-src 'unsafe-inline'"), std::string::npos) << policy;
  // The page's own script ran: the answer is there.
  EXPECT_FALSE(r.all("rows").empty());
}

// Stop ends a long search where it stands; the next job runs.
TEST(WebPage, StopEndsALongSearchAndTheNextJobRuns) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const std::string fragment =
      std::string("lathe=mine&gears=teeth&teeth=") + kThirtyGears + "&leadscrew=8tpi&thread=1.5mm";
  const walk_result r = walk("stop", kPhone, out, fragment);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.one("stopped.message"), "Stopped.");
  EXPECT_EQ(r.one("stopped.state"), "stopped");
  EXPECT_EQ(first_cells(r.all("next.rows")), program_trains({"find", "--teeth", kThirtyGears, "-l",
                                                             "8tpi", "-t", "1.5mm", "-p", "3"}));
}

// The printable chart: the program's page, in a window of its own.
TEST(WebPage, PrintableChartOpensTheProgramsChartPage) {
  SKIP_WITHOUT_PUPPETEER();
  temp_dir out;
  const walk_result r = walk("chart", kDesktop, out, "command=chart&series=me");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.one("url").rfind("blob:", 0), 0u) << r.output;
  const run_result chart = program(
      {"chart", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "-s", "me", "--fit", "--csv"});
  ASSERT_EQ(chart.status, 0) << chart.errors;
  const std::string text = r.one("text");
  std::size_t at = 0;
  for (const std::string& thread : csv_column(chart.console, "thread")) {
    at = text.find(thread, at);
    ASSERT_NE(at, std::string::npos) << thread << " in " << text;
  }
}

}  // namespace
}  // namespace testing_support
