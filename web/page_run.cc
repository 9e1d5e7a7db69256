#include "web/page_run.h"

#include <exception>
#include <new>

#include "frontend/cli/exit_status.h"
#include "frontend/core/lathe/profile_keys.h"
#include "web/memory_disk.h"
#include "web/page_search.h"

namespace web {

page_result run_page(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& files, const std::string& today,
                     frontend::progress_display* progress,
                     std::optional<frontend::output_format> tables_as,
                     const frontend::search_functions& search) {
  page_result result;
  memory_disk disk;
  disk.files = files;
  frontend::front_end_env env{
      disk,
      [&result](std::string_view text, std::string&) {
        result.out.append(text);
        return true;
      },
      [&result](std::string_view text) { result.err.append(text); },
      search.find ? search : one_thread_search(),
      progress,
      [today] { return today; },
      tables_as,
  };
  try {
    result.status = frontend::run_front_end(args, env);
  } catch (const std::bad_alloc&) {
    const page_result failed = out_of_memory();
    result.err += failed.err;
    result.status = failed.status;
  } catch (const std::exception& e) {
    result.err += std::string("toothset: ") + e.what() + "\n";
    result.status = frontend::exit_status(frontend::failure::input);
  }
  for (const std::string& name : disk.written) result.files[name] = disk.files[name];
  return result;
}

page_result out_of_memory() {
  page_result r;
  r.err = "toothset: out of memory\n";
  r.status = frontend::exit_status(frontend::failure::input);
  return r;
}

std::vector<profile_field> profile_fields() {
  // A sample of each key's value; a key the table gains shows with none.
  static const std::map<std::string_view, std::string_view> samples = {
      {"module", "1"},
      {"dp", "24"},
      {"centres", "82 mm"},
      {"studs", "1"},
      {"stud-reach", "44 to 110 mm"},
      {"banjo-angle", "-30 to 120"},
      {"shaft", "12 mm"},
      {"axle-shaft", "16 mm"},
      {"leadscrew-shaft", "12 mm"},
      {"stud-shaft", "12 mm"},
      {"clearance", "1 mm"},
      {"axle-gear", "20"},
  };
  std::vector<profile_field> fields;
  for (const frontend::profile_key& k : frontend::profile_keys()) {
    auto it = samples.find(k.key);
    fields.push_back({k.key, it == samples.end() ? std::string_view() : it->second});
  }
  return fields;
}

}  // namespace web
