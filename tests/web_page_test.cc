// The web page's module against the program: run by Node on a table of
// command lines, held to a small memory, and after a failure inside it.
// Skipped where the page has not been built (cmake --preset web && cmake
// --build build-web; or TOOTHSET_WEB_BUILD names the build directory) or
// Node is missing. The page itself, in Chromium: web_walk_test.cc.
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
#include "tests/web_support.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// `text` as a JavaScript or JSON string.
std::string json_quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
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
  web.args = {source("tests/run_module.js"), module_script(), "."};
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
  alone.args = {source("tests/run_module.js"), "--memory-cap", "40", module_script(), first.path()};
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

}  // namespace
}  // namespace testing_support
