// The whole page's entry: the job as the address holds it in, the answer
// out, as JSON the page lays out: the program's rows, its picture, or
// what is wrong in the page's words.
#ifndef TOOTHSET_WEB_PAGE_ANSWER_H_
#define TOOTHSET_WEB_PAGE_ANSWER_H_

#include <map>
#include <string>
#include <string_view>

#include "frontend/cli/front_end.h"

namespace web {

/// Runs the job of `fragment` (web/page_setup.h) with the shipped gear
/// lists `bundle`, and gives, as one JSON object: "command"; "line", the
/// command line that gives the same answer at a shell; "status", its exit
/// status; "message", its standard error in the page's words; "report",
/// its rows (frontend/render/json_report.cc), or for draw "svg", its
/// picture; with "as=csv", "text", the report as CSV, or with "as=html" (a
/// chart) its page to print. A setup that cannot run gives "refusal" (why,
/// in the page's words) or "ask_unit" (a bare number given as the thread)
/// and no status. `search`, where it has its functions, searches in place
/// of the page's.
std::string page_answer(std::string_view fragment, const std::map<std::string, std::string>& bundle,
                        const std::string& today, frontend::progress_display* progress,
                        const frontend::search_functions& search = {});

/// The page's form as JSON: "commands" (each its name and summary, as the
/// program's help gives them), "fields" (web/page_setup.h's page_fields),
/// "lathes" (page_lathes), "profile" (the keys of my lathe's details and a
/// sample of each), "series" (the built-in thread series).
std::string page_form();

}  // namespace web

#endif  // TOOTHSET_WEB_PAGE_ANSWER_H_
