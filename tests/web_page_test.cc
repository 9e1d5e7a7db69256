// The web page against the program: the page's WebAssembly module run by
// Node on a table of command lines, and the page itself opened from file://
// in headless Chromium at a phone's and a desktop's width, set up through
// its address. Skipped where the page has not been built (cmake --preset
// web && cmake --build build-web; or TOOTHSET_WEB_BUILD names the build
// directory) or Node or Chromium is missing.
//
// TOOTHSET_WEB_SHOTS=doc keeps the screenshots of both widths there, as
// web-phone.png and web-desktop.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/browser.h"
#include "tests/portable_math_cases.h"
#include "tests/program_runner.h"
#include "web/report_table.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

std::string web_build() {
  if (const char* set = std::getenv("TOOTHSET_WEB_BUILD"); set && *set) return set;
  return std::string(TOOTHSET_SOURCE_DIR) + "/build-web";
}
std::string module_script() { return web_build() + "/web/toothset_module.js"; }
std::string page_file() { return web_build() + "/toothset.html"; }
std::string source(const std::string& relative) {
  return std::string(TOOTHSET_SOURCE_DIR) + "/" + relative;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Why the page's tests cannot run here; empty when they can.
std::string web_missing(bool browser) {
  if (on_path("node").empty()) return "no node on PATH (the nodejs package)";
  if (!fs::exists(module_script()) || !fs::exists(page_file()))
    return "the page is not built: cmake --preset web && cmake --build build-web";
  if (browser && chromium_path().empty()) return "no chromium on PATH (the chromium package)";
  return {};
}

#define SKIP_WITHOUT_WEB(browser)                               \
  do {                                                          \
    if (std::string why = web_missing(browser); !why.empty()) { \
      GTEST_SKIP() << why;                                      \
    }                                                           \
  } while (false)

// `text` as a JavaScript or JSON string.
std::string json_quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A directory with the shipped lathes' files, as a user has them.
void put_examples(const temp_dir& dir) {
  for (const char* name : {"mini-lathe.gears", "TOOTHSET.DAT"})
    dir.write(name, file_text(source("examples/") + name));
  for (const char* name : {"mini-lathe.profile", "bench-lathe.profile"})
    dir.write(name, file_text(source("examples/profiles/") + name));
}

// The program run on `args` in a directory of the shipped lathes' files.
run_result program(const std::vector<std::string>& args) {
  temp_dir dir;
  put_examples(dir);
  run_options o;
  o.args = args;
  return run_program(dir, toothset_binary(), "", o);
}

// Every file of `dir` and its bytes, by name.
std::string listing(const temp_dir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& n : names) all += "== " + n + "\n" + dir.read(n) + "\n";
  return all;
}

// ---- The module under Node, against the program ----------------------------

struct module_case {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const module_case& c, std::ostream* os) { *os << c.name; }

class WebModule : public testing::TestWithParam<module_case> {};

TEST_P(WebModule, WritesWhatTheProgramWrites) {
  SKIP_WITHOUT_WEB(false);
  temp_dir native_dir, web_dir;
  put_examples(native_dir);
  put_examples(web_dir);
  run_options native;
  native.args = GetParam().args;
  const run_result program = run_program(native_dir, toothset_binary(), "", native);
  run_options web;
  const std::string node = on_path("node");
  web.args = {source("web/run_module.js"), module_script(), "."};
  web.args.insert(web.args.end(), GetParam().args.begin(), GetParam().args.end());
  const run_result page = run_program(web_dir, node.c_str(), "", web);
  EXPECT_EQ(page.console, program.console);
  EXPECT_EQ(page.errors, program.errors);
  EXPECT_EQ(page.status, program.status);
  EXPECT_EQ(listing(web_dir), listing(native_dir));
}

const module_case kModuleCases[] = {
    {"FindMetric", {"find", "-g", "mini-lathe.gears", "-t", "1mm", "--csv"}},
    {"FindInchThreePairs", {"find", "-t", "20tpi", "-p", "3", "-n", "20", "--csv"}},
    {"FindRatio",
     {"find", "--teeth", "20,25,30,35,40,45,50,55,60,65,70,75,80", "-r", "127/60", "--csv"}},
    {"FindSizeAsTable", {"find", "-g", "mini-lathe.gears", "-t", "1/4-20"}},
    {"FindFitOneStud",
     {"find", "-g", "mini-lathe.gears", "--profile", "mini-lathe.profile", "--fit", "-t", "1.5mm",
      "--csv"}},
    {"FindFitTwoStudsIdlers",
     {"find", "--profile", "bench-lathe.profile", "--fit", "-t", "1.25mm", "-n", "30", "--csv"}},
    {"ChartSeriesFit",
     {"chart", "-g", "mini-lathe.gears", "-s", "metric-coarse", "--fit", "--csv"}},
    {"ChartUncTwoStuds", {"chart", "--profile", "bench-lathe.profile", "--fit", "-s", "unc"}},
    {"ChartThreePairsTwoStuds",
     {"chart", "--profile", "bench-lathe.profile", "--fit", "-s", "metric-coarse,bsw", "-p", "3",
      "--csv"}},
    {"ChartPageToFile", {"chart", "-g", "mini-lathe.gears", "-s", "me", "--html", "-o", "c.html"}},
    {"FitFits", {"fit", "-g", "mini-lathe.gears", "20:50-40:60", "-t", "0.4mm", "--csv"}},
    {"FitDoesNotFit", {"fit", "-g", "mini-lathe.gears", "80:20-80:20"}},
    {"FitTwoStuds", {"fit", "--profile", "bench-lathe.profile", "30:60-68:72", "-t", "1.5mm"}},
    {"Draw", {"draw", "-g", "mini-lathe.gears", "20:50-40:60"}},
    {"DrawTwoStuds", {"draw", "--profile", "bench-lathe.profile", "30:60-68:72", "-t", "1.5mm"}},
    {"BuyOneGear", {"buy", "-g", "mini-lathe.gears", "-s", "metric-coarse", "--csv"}},
    {"UsageError", {"find", "-g", "mini-lathe.gears", "-t", "M999"}},
    // A value pasted whole is repeated up to 60 characters.
    {"LongValueCut", {"find", "--teeth", std::string(60000, '3'), "-r", "2"}},
    {"MissingGearList", {"find", "-g", "none.gears", "-t", "1mm"}},
    {"ProfileError", {"fit", "--teeth", "20,30,40", "--profile", "TOOTHSET.DAT", "20:30"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebModule, testing::ValuesIn(kModuleCases),
                         [](const testing::TestParamInfo<module_case>& c) {
                           return std::string(c.param.name);
                         });

TEST(WebModule, DecimalTextHoldsInTheWebAssemblyBuild) {
  SKIP_WITHOUT_WEB(false);
  const tool_run run = run_tool({"node", web_build() + "/web/decimal_check.js"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "ok\n");
}

// A module held to a small memory, as on a small device: a command that
// runs out of it ends as the program ends then, and the module runs the
// next command.
struct memory_case {
  const char* name;
  std::vector<std::string> args;
  std::string big_file;  ///< a file of this name, too large for the memory
};

void PrintTo(const memory_case& c, std::ostream* os) { *os << c.name; }

class WebModuleMemory : public testing::TestWithParam<memory_case> {};

TEST_P(WebModuleMemory, RunningOutIsAFailureAndTheNextCommandRuns) {
  SKIP_WITHOUT_WEB(false);
  temp_dir first, next;
  if (!GetParam().big_file.empty()) {
    std::string lines;
    for (int i = 0; i < 2000000; ++i) lines += "20\n25\n30\n35\n40\n45\n";
    first.write(GetParam().big_file, lines);
  }
  put_examples(next);
  const std::vector<std::string> then = {"find", "-g", "mini-lathe.gears", "-t", "1mm", "--csv"};
  const std::string node = on_path("node");
  run_options alone;
  alone.args = {source("web/run_module.js"), "--memory-cap", "40", module_script(), first.path()};
  alone.args.insert(alone.args.end(), GetParam().args.begin(), GetParam().args.end());
  run_options both = alone;
  both.args.push_back("--then");
  both.args.push_back(next.path());
  both.args.insert(both.args.end(), then.begin(), then.end());

  const run_result failed = run_program(first, node.c_str(), "", alone);
  EXPECT_EQ(failed.console, "");
  EXPECT_EQ(failed.errors, "toothset: out of memory\n");
  EXPECT_EQ(failed.status, 1);
  const run_result after = run_program(first, node.c_str(), "", both);
  const run_result expected = program(then);
  ASSERT_EQ(expected.status, 0) << expected.errors;
  EXPECT_EQ(after.console, expected.console);
  EXPECT_EQ(after.errors, "toothset: out of memory\n");
  EXPECT_EQ(after.status, 0);
}

const memory_case kMemoryCases[] = {
    {"SearchTooLarge",
     {"find", "--teeth",
      "20,24,25,28,30,32,33,35,36,38,40,42,44,45,46,48,50,52,54,55,56,57,60,63,65,70,72,75,80,90",
      "-l", "8tpi", "-t", "1.5mm", "-p", "8"},
     ""},
    // Too large to be handed to the command at all.
    {"GearListTooLarge", {"find", "-g", "big.gears", "-t", "1mm"}, "big.gears"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebModuleMemory, testing::ValuesIn(kMemoryCases),
                         [](const testing::TestParamInfo<memory_case>& c) {
                           return std::string(c.param.name);
                         });

// web/module_runner.js, which the page's worker runs its commands through,
// on a module of its own that fails once as a module fails inside (a trap):
// the next command gets a fresh module, and that one is kept.
TEST(WebModule, AFailureInsideTheModuleGetsTheNextCommandAFreshModule) {
  SKIP_WITHOUT_WEB(false);
  const std::string script =
      "const {moduleRunner} = require(" + json_quoted(source("web/module_runner.js")) + R"();
let made = 0;
const make = options => {
  const n = ++made;
  return {ready: Promise.resolve({runCommand(args) {
    if (args[0] === 'fail') throw new WebAssembly.RuntimeError('unreachable');
    return {out: `module ${n} ${options.tag}: ${args.join(' ')}\n`, err: '', status: 0, files: {}};
  }})};
};
const runner = moduleRunner(make, {tag: 'x'});
(async () => {
  for (const args of [['find'], ['fail'], ['chart'], ['buy']]) {
    const r = await runner.run(args, {}, '');
    process.stdout.write(r.out + r.err + r.status + '\n');
  }
})();
)";
  const tool_run run = run_tool({"node", "-e", script});
  EXPECT_EQ(run.output,
            "module 1 x: find\n0\n"
            "toothset: the page could not finish (unreachable); it starts afresh\n1\n"
            "module 2 x: chart\n0\n"
            "module 2 x: buy\n0\n");
  EXPECT_EQ(run.status, 0);
}

// The layout's sines, arc cosines and the rest are this build's bits for
// bits, and within an ulp of the WebAssembly build's C library.
TEST(WebModule, PortableMathGivesTheProgramsBits) {
  SKIP_WITHOUT_WEB(false);
  const tool_run run = run_tool({"node", web_build() + "/web/portable_math_check.js"});
  std::string here;
  for (const math_function& f : math_functions()) here += result_bits(f) + "\n";
  EXPECT_EQ(run.output, here);
  EXPECT_EQ(run.status, 0);
}

// ---- The page in Chromium --------------------------------------------------

// What the page showed once it had run the setup in its address and the
// steps it was given.
struct page_view {
  int status = -1;  ///< the driver's: 0 when the page finished every step
  std::string results, state, requests, log, driver_output;
  std::string screenshot;  ///< the PNG's bytes
  std::string url;         ///< the page's own address, without its fragment
  /// What the steps saved, by name.
  std::map<std::string, std::string> saved;
};

// Opens the page at `fragment` and does `steps` (page_driver.js's, a JSON
// array) once it has run it.
page_view open_page(const std::string& fragment, int width, int height,
                    const std::string& steps = "[]") {
  temp_dir dir, profile;
  const std::string page = dir.file("toothset.html");
  fs::copy_file(page_file(), page);
  dir.write("steps.json", steps);
  page_view v;
  v.url = "file://" + page;
  std::vector<std::string> argv = {"node",
                                   source("web/page_driver.js"),
                                   "--steps",
                                   dir.file("steps.json"),
                                   v.url + "#" + fragment,
                                   std::to_string(width),
                                   std::to_string(height),
                                   dir.file("out")};
  for (const std::string& a : chromium_command(profile.path())) argv.push_back(a);
  const tool_run run = run_tool(argv, 180);
  v.status = run.status;
  v.driver_output = run.output;
  v.results = dir.read("out/results.txt");
  v.state = dir.read("out/state.txt");
  v.requests = dir.read("out/requests.txt");
  v.log = dir.read("out/log.txt");
  v.screenshot = dir.read("out/screenshot.png");
  for (const auto& e : fs::directory_iterator(dir.file("out")))
    v.saved[e.path().filename().string()] = file_text(e.path().string());
  return v;
}

// The page asked for nothing but itself and the worker it made from its
// own script, and its policy blocked nothing.
void expect_nothing_fetched(const page_view& v) {
  std::istringstream lines(v.requests);
  std::string url;
  int self = 0;
  while (std::getline(lines, url)) {
    if (url == v.url) {
      ++self;
      continue;
    }
    EXPECT_EQ(url.rfind("blob:null/", 0), 0u) << "the page asked for " << url;
  }
  EXPECT_EQ(self, 1) << v.requests;
  EXPECT_EQ(v.log.find("Content Security Policy"), std::string::npos) << v.log;
  EXPECT_EQ(v.log.find("exception"), std::string::npos) << v.log;
}

void keep_screenshot(const page_view& v, const std::string& name) {
  const char* dir = std::getenv("TOOTHSET_WEB_SHOTS");
  if (!dir || !*dir) return;
  std::ofstream(std::string(dir) + "/" + name, std::ios::binary) << v.screenshot;
}

std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

// The rows of the program's CSV, each its cells in `columns` (those it has)
// joined by tabs, as the page's table reads as text.
std::vector<std::string> csv_lines(const std::string& csv,
                                   const std::vector<std::string>& columns) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> head = cells_of(line);
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = cells_of(line);
    std::string row;
    bool first = true;
    for (const std::string& c : columns) {
      const auto at = std::find(head.begin(), head.end(), c);
      if (at == head.end()) continue;
      if (!first) row += '\t';
      first = false;
      row += cells[static_cast<std::size_t>(at - head.begin())];
    }
    while (!row.empty() && row.back() == '\t') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// The columns of a find's table for a thread that the page shows.
const std::vector<std::string> kFindColumns = {"train", "idler", "pitch", "error", "fits"};

// The setting's lines of the program's text report, then its table's
// heading and rows, each its cells in `columns` (all when none) joined by
// tabs, as the page's table reads as text.
std::vector<std::string> table_lines(const std::string& text,
                                     const std::vector<std::string>& columns = {}) {
  const web::report_table split = web::split_report_table(text);
  std::vector<std::string> lines;
  std::istringstream setting(split.setting);
  for (std::string line; std::getline(setting, line);)
    if (!line.empty()) lines.push_back(line);
  for (const std::vector<std::string>& cells : split.cells) {
    std::string row;
    bool first = true;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!columns.empty() &&
          std::find(columns.begin(), columns.end(), split.cells[0][i]) == columns.end())
        continue;
      if (!first) row += '\t';
      first = false;
      row += cells[i];
    }
    while (!row.empty() && row.back() == '\t') row.pop_back();
    lines.push_back(row);
  }
  return lines;
}

// The cell under `heading` in the `row`-th row (from 1) of the program's
// text table.
std::string table_cell(const std::string& text, std::size_t row, const std::string& heading) {
  const web::report_table split = web::split_report_table(text);
  const auto at = std::find(split.cells.at(0).begin(), split.cells.at(0).end(), heading);
  return split.cells.at(row).at(static_cast<std::size_t>(at - split.cells.at(0).begin()));
}

// The texts an SVG draws, in order: each <text> element's content.
std::vector<std::string> svg_texts(const std::string& svg) {
  std::vector<std::string> texts;
  for (std::size_t end = svg.find("</text>"); end != std::string::npos;
       end = svg.find("</text>", end + 1)) {
    const std::size_t start = svg.rfind('>', end) + 1;
    texts.push_back(svg.substr(start, end - start));
  }
  return texts;
}

// The lines of `text`, trailing blanks and tabs taken off each.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\t' || line.back() == ' ')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// `expected`, each a line of `shown` (or the start of one, up to a tab), in
// order.
void expect_rows_in_order(const std::string& shown, const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = lines_of(shown);
  auto from = lines.begin();
  for (const std::string& row : expected) {
    if (row.empty()) continue;
    // A row of the page may go on with more cells than the ones compared.
    auto at = std::find_if(from, lines.end(), [&row](const std::string& line) {
      return line == row || line.rfind(row + "\t", 0) == 0;
    });
    ASSERT_NE(at, lines.end()) << "no row \"" << row << "\" (in order) in:\n" << shown;
    from = at + 1;
  }
}

// The mini lathe's profile as the page's form holds it.
const char* const kMiniProfile =
    "gears=mini-lathe&p.module=1&p.centres=82%20mm&p.studs=1&p.stud-reach=44%20to%20110%20mm"
    "&p.shaft=12%20mm&p.axle-shaft=16%20mm&p.clearance=1%20mm&p.largest-gear=80";

TEST(WebPage, OnAPhoneFindShowsTheTrainsAndATappedTrainsChecksAndPicture) {
  SKIP_WITHOUT_WEB(true);
  const page_view v = open_page(std::string(kMiniProfile) + "&target=1mm&fit=1&row=2", 360, 800);
  ASSERT_EQ(v.status, 0) << v.driver_output << v.state;
  const std::vector<std::string> base = {"-g", "mini-lathe.gears", "--profile",
                                         "mini-lathe.profile"};
  auto with = [&base](std::vector<std::string> args) {
    args.insert(args.begin() + 1, base.begin(), base.end());
    return args;
  };
  const run_result found = program(with({"find", "-t", "1mm", "--fit"}));
  ASSERT_EQ(found.status, 0) << found.errors;
  expect_rows_in_order(v.results, table_lines(found.console, kFindColumns));
  // The second train, tapped: the program's checks, whole, and its picture.
  const std::string second = table_cell(found.console, 2, "train");
  const run_result checks = program(with({"fit", second, "-t", "1mm"}));
  expect_rows_in_order(v.results, lines_of(checks.console));
  const run_result picture = program(with({"draw", second, "-t", "1mm"}));
  ASSERT_EQ(picture.status, 0) << picture.errors;
  const std::vector<std::string> drawn = svg_texts(picture.console);
  ASSERT_FALSE(drawn.empty());
  expect_rows_in_order(v.results, drawn);
  expect_nothing_fetched(v);
  keep_screenshot(v, "web-phone.png");
  const auto size = png_size(v.screenshot);
  ASSERT_TRUE(size);
  EXPECT_EQ((*size)[0], 360);
}

TEST(WebPage, OnADesktopChartShowsTheProgramsChart) {
  SKIP_WITHOUT_WEB(true);
  const page_view v = open_page(
      std::string(kMiniProfile) + "&command=chart&series=metric-coarse,unc&fit=1", 1280, 900);
  ASSERT_EQ(v.status, 0) << v.driver_output << v.state;
  const run_result chart = program({"chart", "-g", "mini-lathe.gears", "--profile",
                                    "mini-lathe.profile", "-s", "metric-coarse,unc", "--fit"});
  ASSERT_EQ(chart.status, 0) << chart.errors;
  expect_rows_in_order(v.results, table_lines(chart.console));
  EXPECT_NE(v.results.find("Printable chart"), std::string::npos);
  expect_nothing_fetched(v);
  keep_screenshot(v, "web-desktop.png");
  const auto size = png_size(v.screenshot);
  ASSERT_TRUE(size);
  EXPECT_EQ((*size)[0], 1280);
}

TEST(WebPage, BuyShowsTheProgramsCandidates) {
  SKIP_WITHOUT_WEB(true);
  const page_view v = open_page(
      "gears=teeth&teeth=20,25,30,35,40,45,50,60,80&leadscrew=1.5mm&command=buy"
      "&series=metric-fine&best=3",
      1280, 900);
  ASSERT_EQ(v.status, 0) << v.driver_output << v.state;
  const run_result buy = program({"buy", "--teeth", "20,25,30,35,40,45,50,60,80", "-l", "1.5mm",
                                  "-s", "metric-fine", "-n", "3"});
  ASSERT_EQ(buy.status, 0) << buy.errors;
  expect_rows_in_order(v.results, table_lines(buy.console));
  expect_nothing_fetched(v);
}

TEST(WebPage, ShowsTheProgramsErrorWhole) {
  SKIP_WITHOUT_WEB(true);
  const page_view v = open_page("gears=mini-lathe&target=M999", 360, 800);
  ASSERT_EQ(v.status, 0) << v.driver_output << v.state;
  const run_result refused = program({"find", "-g", "mini-lathe.gears", "-t", "M999", "--csv"});
  ASSERT_EQ(refused.status, 2);
  expect_rows_in_order(v.results, lines_of(refused.errors));
  EXPECT_EQ(v.state, "failed (status 2)");
  expect_nothing_fetched(v);
}

// ---- The page used as a person uses it: typing, Stop, reloading --------

// page_driver.js's steps, as JSON.
std::string step_do(const std::string& script) { return "{\"do\": " + json_quoted(script) + "}"; }
std::string step_until(const std::string& condition, int seconds = 60) {
  return "{\"until\": " + json_quoted(condition) + ", \"seconds\": " + std::to_string(seconds) +
         "}";
}
std::string step_save(const std::string& name, const std::string& value) {
  return "{\"save\": " + json_quoted(name) + ", \"value\": " + json_quoted(value) + "}";
}
std::string steps_of(const std::vector<std::string>& steps) {
  std::string all = "[";
  for (const std::string& s : steps) all += (all.size() > 1 ? ",\n" : "") + s;
  return all + "]";
}

// A script that types `value` into the field `id`, as a person would: the
// page hears the field change.
std::string typed(const std::string& id, const std::string& value) {
  return "(() => { const f = document.getElementById('" + id + "'); f.value = '" + value +
         "'; f.dispatchEvent(new Event('input', {bubbles: true}));"
         " f.dispatchEvent(new Event('change', {bubbles: true})); })()";
}
std::string pressed(const std::string& id) {
  return "document.getElementById('" + id + "').click()";
}
// The page has finished its n-th command line.
std::string runs_done(int n) {
  return "document.body.dataset.runs === '" + std::to_string(n) + "'";
}

const char* const kThirtyGears =
    "20,24,25,28,30,32,33,35,36,38,40,42,44,45,46,48,50,52,54,55,56,57,60,63,65,70,72,75,80,90";

TEST(WebPage, StopEndsALongSearchWhoseProgressShowsAndThePageRunsOn) {
  SKIP_WITHOUT_WEB(true);
  const std::string setup =
      std::string("gears=teeth&teeth=") + kThirtyGears + "&leadscrew=8tpi&target=1.5mm";
  const std::string bar = "document.getElementById('progress')";
  page_view v = open_page(
      setup, 360, 800,
      steps_of({
          // Nine pairs of thirty gears: far longer than the test waits.
          step_do(typed("pairs", "9")),
          step_do(pressed("run")),
          step_until("!" + bar + ".hidden && " + bar + ".value > 0"),
          step_save("running.txt", "[" + bar + ".value > 0, document.getElementById('run')" +
                                       ".disabled, document.getElementById('stop').disabled]"),
          step_do(pressed("stop")),
          step_until(runs_done(2)),
          step_save("stopped.txt",
                    "[document.getElementById('state').textContent, "
                    "document.getElementById('errors').textContent, " +
                        bar +
                        ".hidden, document.getElementById('run').disabled, "
                        "document.getElementById('stop').disabled].join('|')"),
          // A fresh worker runs the next command.
          step_do(typed("pairs", "3")),
          step_do(pressed("run")),
          step_until(runs_done(3)),
      }));
  ASSERT_EQ(v.status, 0) << v.driver_output << v.saved["step.txt"] << v.state;
  EXPECT_EQ(v.saved["running.txt"], "true,true,false");
  EXPECT_EQ(v.saved["stopped.txt"], "stopped|Stopped.\n|true|false|true");
  const run_result found =
      program({"find", "--teeth", kThirtyGears, "-l", "8tpi", "-t", "1.5mm", "-p", "3"});
  ASSERT_EQ(found.status, 0) << found.errors;
  expect_rows_in_order(v.results, table_lines(found.console, kFindColumns));
  EXPECT_EQ(v.results.find("Stopped."), std::string::npos) << v.results;
  expect_nothing_fetched(v);
}

TEST(WebPage, ASetupTypedIsKeptInStorageAndItsLinkReproducesIt) {
  SKIP_WITHOUT_WEB(true);
  const std::string setup = "JSON.stringify(readSetup())";
  std::vector<std::string> typing = {
      step_do(typed("gear-source", "teeth")),
      step_do(typed("teeth", "20,25,30,35,40,45,50,55,60,65,70,75,80")),
      step_do(typed("leadscrew", "8tpi")),
      step_do(typed("target", "0.75mm")),
      step_do(typed("best", "5")),
      // No profile: the shipped lathe's, filled in at the start, cleared.
      step_do("document.querySelectorAll('#profile input').forEach(i => { i.value = ''; "
              "i.dispatchEvent(new Event('input', {bubbles: true})); })"),
      step_save("typed.txt", setup),
      step_save("link.txt", "location.hash"),
      step_save("stored.txt", "localStorage.getItem('toothset.setup')"),
      // The page again, without the address's setup: from storage.
      step_do("location.replace(location.href.split('#')[0])"),
      step_until("location.hash === '' && document.body.dataset.done === '1'"),
      step_save("restored.txt", setup),
  };
  page_view typed_in = open_page("", 360, 800, steps_of(typing));
  ASSERT_EQ(typed_in.status, 0) << typed_in.driver_output << typed_in.saved["step.txt"];
  const std::string link = typed_in.saved["link.txt"];
  EXPECT_EQ(typed_in.saved["stored.txt"], link);
  EXPECT_EQ(typed_in.saved["restored.txt"], typed_in.saved["typed.txt"]);
  EXPECT_EQ(typed_in.saved["typed.txt"],
            "{\"gears\":\"teeth\",\"teeth\":\"20,25,30,35,40,45,50,55,60,65,70,75,80\","
            "\"leadscrew\":\"8tpi\",\"target\":\"0.75mm\",\"best\":\"5\",\"count\":\"1\"}");

  // The link opened in another browser: the same setup, run at once.
  ASSERT_EQ(link.rfind("#", 0), 0u) << link;
  page_view linked =
      open_page(link.substr(1), 1280, 900, steps_of({step_save("setup.txt", setup)}));
  ASSERT_EQ(linked.status, 0) << linked.driver_output << linked.state;
  EXPECT_EQ(linked.saved["setup.txt"], typed_in.saved["typed.txt"]);
  const run_result found = program({"find", "--teeth", "20,25,30,35,40,45,50,55,60,65,70,75,80",
                                    "-l", "8tpi", "-t", "0.75mm", "-n", "5"});
  ASSERT_EQ(found.status, 0) << found.errors;
  expect_rows_in_order(linked.results, table_lines(found.console, kFindColumns));
  expect_nothing_fetched(linked);
}

TEST(WebPage, PrintableChartOpensTheProgramsChartPageInAWindow) {
  SKIP_WITHOUT_WEB(true);
  page_view v = open_page(
      std::string(kMiniProfile) + "&command=chart&series=me", 1280, 900,
      steps_of({step_do(pressed("print-chart")), {"{\"popup\": \"chart.txt\", \"seconds\": 60}"}}));
  ASSERT_EQ(v.status, 0) << v.driver_output << v.saved["step.txt"];
  const std::string shown = v.saved["chart.txt"];
  EXPECT_EQ(shown.rfind("blob:null/", 0), 0u) << shown;
  // The program's chart page: its title, its threads in order.
  const run_result chart = program(
      {"chart", "-g", "mini-lathe.gears", "--profile", "mini-lathe.profile", "-s", "me", "--csv"});
  ASSERT_EQ(chart.status, 0) << chart.errors;
  std::vector<std::string> expected = {
      "The change gears of a 7x12 mini lathe: the stock set and 21, 55, 57, 65."};
  for (const std::string& row : csv_lines(chart.console, {"thread"})) expected.push_back(row);
  ASSERT_GE(expected.size(), 3u);
  expect_rows_in_order(shown, expected);
  expect_nothing_fetched(v);
}

}  // namespace
}  // namespace testing_support
