/*
 * Runs one command line through the program's front end with memory in place of files, output
 * streams and clock. run_page copies the given files onto a disk of its own, gathers both streams
 * in the result as they come, and turns an exception that leaves the front end into a message and
 * a status.
 */
#include "web/page_run.h"

#include <exception>
#include <new>

#include "frontend/cli/exit_status.h"
#include "frontend/core/lathe/profile_keys.h"
#include "platform/memory_disk.h"
#include "util/text.h"
#include "web/page_search.h"

namespace web {

page_result run_page(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& files, const std::string& today,
                     frontend::progress_display* progress,
                     std::optional<frontend::output_format> tables_as,
                     const frontend::search_functions& search) {
  page_result result;
  platform::memory_disk disk;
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
    // What the command had already put on either stream stays; the message is added after it.
    const page_result failed = out_of_memory();
    result.err += failed.err;
    result.status = failed.status;
  } catch (const std::exception& e) {
    result.err += util::message_line(e.what());
    result.status = frontend::exit_status(frontend::failure::input);
  }
  // Files that were only put in are left out: a name comes back when the command wrote to it.
  for (const std::string& name : disk.written) result.files[name] = disk.files[name];
  return result;
}

page_result out_of_memory() {
  page_result r;
  r.err = util::message_line("out of memory");
  r.status = frontend::exit_status(frontend::failure::input);
  return r;
}

std::vector<profile_field> profile_fields() {
  std::vector<profile_field> fields;
  for (const frontend::profile_key& k : frontend::profile_keys()) {
    fields.push_back({k.key, k.sample});
  }
  return fields;
}

}  // namespace web
