// One command of the page: the command line the page's form describes, run
// through the front end as the program runs it, on files held in memory.
#ifndef TOOTHSET_WEB_PAGE_RUN_H_
#define TOOTHSET_WEB_PAGE_RUN_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/cli/front_end.h"

namespace web {

/// What one command left behind, as the program would have.
struct page_result {
  std::string out;  ///< standard output
  std::string err;  ///< standard error
  int status = 0;   ///< the exit status
  /// The files the command wrote (-o FILE), by name.
  std::map<std::string, std::string> files;
};

/// Runs the command line `args` (after the program's name) with `files` as
/// the disk (the gear list, the profile), on one thread, with `progress`
/// (may be null) told how far a long search has come. `today` dates a page
/// ("2026-12-25"; empty: undated); `tables_as`, where given, is the format
/// of a report the command line asks as a table; `search`, where it has
/// its functions, searches in place of the page's (one_thread_search). A
/// program's error (out of memory, say) ends the run as the program ends
/// it: status 1 and "toothset: ..." on standard error.
page_result run_page(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& files, const std::string& today,
                     frontend::progress_display* progress,
                     std::optional<frontend::output_format> tables_as = std::nullopt,
                     const frontend::search_functions& search = {});

/// What a command that ran out of memory leaves: status 1 and "toothset:
/// out of memory" on standard error, as the program ends then.
page_result out_of_memory();

/// The keys of the lathe's profile, as a form asks for them, and a sample
/// value of each, as a profile line takes it ("82 mm").
struct profile_field {
  std::string_view key;
  std::string_view sample;
};
std::vector<profile_field> profile_fields();

}  // namespace web

#endif  // TOOTHSET_WEB_PAGE_RUN_H_
