// What the page's script calls in the WebAssembly module: the page's job
// run and answered, the page's form, and a command line run on files held
// in memory (the tests' runner).
#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "web/page_answer.h"
#include "web/page_run.h"

namespace web {
namespace {

using emscripten::val;

// Hands the share of the work done to the script's onProgress, when it has
// one; the search asks for it every 20 ms or so.
EM_JS(void, report_progress, (double share), {
  if (Module['onProgress']) Module['onProgress'](share);
});

class script_progress : public frontend::progress_display {
 public:
  void show(double share_done) override { report_progress(share_done); }
  void erase() override {}
};

std::vector<std::string> strings_of(const val& array) {
  return emscripten::vecFromJSArray<std::string>(array);
}

// {name: text} as the files of a disk: the object's own keys alone, a
// value that is no text as an empty file.
std::map<std::string, std::string> files_of(const val& files) {
  std::map<std::string, std::string> disk;
  for (const std::string& name : strings_of(val::global("Object").call<val>("keys", files)))
    disk[name] = files[name].isString() ? files[name].as<std::string>() : std::string();
  return disk;
}

// runCommand(["find", "-g", "lathe.gears", ...], {"lathe.gears": "..."},
// "2026-12-25"): {out, err, status, files: {name: text}}.
val run_command(val args, val files, std::string today) {
  page_result r;
  try {
    script_progress progress;
    r = run_page(strings_of(args), files_of(files), today, &progress);
  } catch (const std::bad_alloc&) {
    // A gear list too large for the memory the page has, before the
    // command could start: as the program ends then.
    r = out_of_memory();
  }
  val written = val::object();
  for (const auto& [name, text] : r.files) written.set(name, text);
  val result = val::object();
  result.set("out", r.out);
  result.set("err", r.err);
  result.set("status", r.status);
  result.set("files", written);
  return result;
}

// pageAnswer("lathe=bench-lathe&thread=13tpi", {"TOOTHSET.DAT": "..."},
// "2026-12-25"): the answer as JSON (web/page_answer.h).
std::string page_answer_of(std::string fragment, val bundle, std::string today) {
  try {
    script_progress progress;
    return page_answer(fragment, files_of(bundle), today, &progress);
  } catch (const std::bad_alloc&) {
    return "{\"status\":1,\"message\":\"Out of memory.\\n\"}";
  }
}

}  // namespace
}  // namespace web

EMSCRIPTEN_BINDINGS(toothset_page) {
  emscripten::function("runCommand", &web::run_command);
  emscripten::function("pageAnswer", &web::page_answer_of);
  emscripten::function("pageForm", &web::page_form);
}
