// What the web page's tests share: where the page is built, the program
// run in a directory of the shipped lathes' files, and why the tests
// cannot run here.
#ifndef TOOTHSET_TESTS_WEB_SUPPORT_H_
#define TOOTHSET_TESTS_WEB_SUPPORT_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/browser.h"
#include "tests/program_runner.h"

namespace testing_support {

/// The web build's directory: $TOOTHSET_WEB_BUILD, else build-web.
inline std::string web_build() {
  if (const char* set = std::getenv("TOOTHSET_WEB_BUILD"); set && *set) return set;
  return std::string(TOOTHSET_SOURCE_DIR) + "/build-web";
}
/// The module's script and the page, as the web build writes them.
inline std::string module_script() { return web_build() + "/web/toothset_module.js"; }
inline std::string page_file() { return web_build() + "/toothset.html"; }
/// A file of the source tree by its path there.
inline std::string source(const std::string& relative) {
  return std::string(TOOTHSET_SOURCE_DIR) + "/" + relative;
}

/// The bytes of the file `path`; empty when it cannot be read.
inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Why the page's tests cannot run here; empty when they can.
inline std::string web_missing(bool browser) {
  if (on_path("node").empty()) return "no node on PATH (the nodejs package)";
  if (!std::filesystem::exists(module_script()) || !std::filesystem::exists(page_file()))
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

/// A directory with the shipped lathes' files, as a user has them.
inline void put_examples(const temp_dir& dir) {
  for (const char* name : {"mini-lathe.gears", "TOOTHSET.DAT"})
    dir.write(name, file_text(source("examples/") + name));
  for (const char* name : {"mini-lathe.profile", "bench-lathe.profile"})
    dir.write(name, file_text(source("examples/profiles/") + name));
}

/// The program run on `args` in a directory of the shipped lathes' files.
inline run_result program(const std::vector<std::string>& args) {
  temp_dir dir;
  put_examples(dir);
  run_options o;
  o.args = args;
  return run_program(dir, toothset_binary(), "", o);
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_WEB_SUPPORT_H_
