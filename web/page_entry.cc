// What the page's script calls in the WebAssembly module: a command line
// run on files held in memory, and the tables the page's form is made from.
#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "frontend/core/threads/thread_series.h"
#include "web/page_run.h"
#include "web/report_table.h"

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

// runCommand(["find", "-g", "lathe.gears", ...], {"lathe.gears": "..."},
// "2026-12-25"): {out, err, status, files: {name: text}}.
val run_command(val args, val files, std::string today) {
  page_result r;
  try {
    std::map<std::string, std::string> disk;
    for (const std::string& name : strings_of(val::global("Object").call<val>("keys", files)))
      disk[name] = files[name].as<std::string>();
    script_progress progress;
    r = run_page(strings_of(args), disk, today, &progress);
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

// reportTable(text): {setting, cells: [[heading, ...], [cell, ...], ...]}
// of a report the program wrote as text.
val report_table_of(std::string text) {
  const report_table split = split_report_table(text);
  val cells = val::array();
  for (const std::vector<std::string>& line : split.cells) {
    val row = val::array();
    for (const std::string& cell : line) row.call<void>("push", cell);
    cells.call<void>("push", row);
  }
  val table = val::object();
  table.set("setting", split.setting);
  table.set("cells", cells);
  return table;
}

// [{key, sample}, ...] of the lathe's profile, in the profile's order.
val profile_form() {
  val fields = val::array();
  for (const profile_field& f : profile_fields()) {
    val field = val::object();
    field.set("key", std::string(f.key));
    field.set("sample", std::string(f.sample));
    fields.call<void>("push", field);
  }
  return fields;
}

// The names of the built-in thread series, in the help's order.
val series_list() {
  val names = val::array();
  for (const frontend::thread_series& s : frontend::all_series())
    names.call<void>("push", std::string(s.name));
  return names;
}

}  // namespace
}  // namespace web

EMSCRIPTEN_BINDINGS(toothset_page) {
  emscripten::function("runCommand", &web::run_command);
  emscripten::function("profileForm", &web::profile_form);
  emscripten::function("seriesList", &web::series_list);
  emscripten::function("reportTable", &web::report_table_of);
}
