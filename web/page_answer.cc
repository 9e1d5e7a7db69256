/*
 * Builds two JSON texts for the page: the answer to one job, and the description of its form. A
 * job goes from fragment to setup to plan. A plan with a refusal or a missing unit is answered
 * without a run; the others go through run_page, and their output lands under a member that
 * depends on the format and the command. The JSON is put together by hand, so plain text passes
 * through json_string and each early return closes the object itself.
 */
#include "web/page_answer.h"

#include <cctype>
#include <vector>

#include "frontend/cli/command_table.h"
#include "frontend/core/threads/thread_series.h"
#include "util/text.h"
#include "web/page_run.h"
#include "web/page_setup.h"

namespace web {
namespace {

using util::json_string;

// `out` is longer than its opening bracket once an element is in, which is when a comma is due;
// the loops of page_form use the same test.
std::string strings(const std::vector<std::string>& values) {
  std::string out = "[";
  for (const std::string& v : values) out += (out.size() > 1 ? "," : "") + json_string(v);
  return out + "]";
}

// `word` as a shell takes it: as it is when it holds nothing the shell
// reads otherwise, else in single quotes.
std::string shell_word(const std::string& word) {
  // An empty word needs quotes too: the shell would drop the argument without them, so it comes
  // out as ''.
  bool plain = !word.empty();
  for (const char c : word)
    plain = plain && (std::isalnum(static_cast<unsigned char>(c)) ||
                      std::string_view("_.,:/=+-").find(c) != std::string_view::npos);
  if (plain) return word;
  std::string out = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped one and
  // opens them again: it's becomes 'it'\''s'.
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string command_line(const std::vector<std::string>& args) {
  std::string line = "toothset";
  for (const std::string& a : args) line += " " + shell_word(a);
  return line;
}

}  // namespace

std::string page_answer(std::string_view fragment, const std::map<std::string, std::string>& bundle,
                        const std::string& today, frontend::progress_display* progress,
                        const frontend::search_functions& search) {
  const page_setup setup = read_fragment(fragment);
  const page_plan plan = plan_of(setup, bundle);
  // The fragment is written anew from the setup, so empty fields are gone from it.
  std::string out = "{\"command\":" + json_string(plan.command) +
                    ",\"fragment\":" + json_string(fragment_of(setup));
  if (!plan.refusal.empty()) return out + ",\"refusal\":" + json_string(plan.refusal) + "}";
  if (!plan.ask_unit.empty()) return out + ",\"ask_unit\":" + json_string(plan.ask_unit) + "}";
  out += ",\"line\":" + json_string(command_line(plan.args));
  const page_result r =
      run_page(plan.args, plan.files, today, progress, frontend::output_format::json, search);
  out += ",\"status\":" + std::to_string(r.status);
  if (!r.err.empty()) out += ",\"message\":" + json_string(page_words(r.err));
  const std::string as = setup.count("as") ? setup.at("as") : "";
  if (as == "csv" || as == "html") {
    // The program's own text of the report, to download or print.
    if (r.status == 0 || r.status == 3) out += ",\"text\":" + json_string(r.out);
  } else if (plan.command == "draw") {
    if (r.status == 0) out += ",\"svg\":" + json_string(r.out);
  } else if (!r.out.empty()) {
    // The rows as the program's JSON renderer wrote them.
    std::string rows = r.out;
    while (!rows.empty() && rows.back() == '\n') rows.pop_back();
    // The rows are JSON already and go in unquoted, so they must form a complete value by
    // themselves.
    out += ",\"report\":" + rows;
  }
  return out + "}";
}

std::string page_form() {
  std::string fields = "[";
  for (const page_field& f : page_fields())
    fields += (fields.size() > 1 ? "," : "") + std::string("{\"key\":") + json_string(f.key) +
              ",\"label\":" + json_string(f.label) + ",\"hint\":" + json_string(f.hint) +
              ",\"default\":" + json_string(f.default_value) +
              ",\"commands\":" + strings(f.commands) + "}";
  std::string lathes = "[";
  for (const page_lathe& l : page_lathes()) {
    std::string keys = "[";
    // Each key and its value become an array of two, which keeps them in the order page_lathes
    // gave.
    for (const auto& [key, value] : l.keys)
      keys += (keys.size() > 1 ? "," : "") + strings({key, value});
    lathes += (lathes.size() > 1 ? "," : "") + std::string("{\"name\":") + json_string(l.name) +
              ",\"title\":" + json_string(l.title) + ",\"gears\":" + json_string(l.gear_file) +
              ",\"keys\":" + keys + "]}";
  }
  std::string profile = "[";
  for (const profile_field& f : profile_fields())
    profile +=
        (profile.size() > 1 ? "," : "") + strings({std::string(f.key), std::string(f.sample)});
  std::string commands = "[";
  for (std::string_view name : page_commands())
    commands += (commands.size() > 1 ? "," : "") + std::string("{\"name\":") + json_string(name) +
                ",\"summary\":" + json_string(frontend::command_named(name)->summary) + "}";
  std::vector<std::string> series;
  for (const frontend::thread_series& s : frontend::all_series()) series.emplace_back(s.name);
  // The arrays built above were left open and get their closing brackets here, except `series`,
  // which strings() closes.
  return "{\"commands\":" + commands + "],\"fields\":" + fields + "],\"lathes\":" + lathes +
         "],\"profile\":" + profile + "],\"series\":" + strings(series) + "}";
}

}  // namespace web
