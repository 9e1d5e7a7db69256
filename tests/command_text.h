// A command run and its report rendered as the front end would write it,
// for the tests of the commands' output.
#ifndef TOOTHSET_TESTS_COMMAND_TEXT_H_
#define TOOTHSET_TESTS_COMMAND_TEXT_H_

#include <string>
#include <utility>

#include "frontend/cli/command_line.h"
#include "frontend/commands/chart_command.h"
#include "frontend/commands/find_command.h"
#include "frontend/render/render.h"

namespace testing_support {

/// What a command came to, as text.
struct command_text {
  std::string out;       ///< its report in the options' format
  std::string notes;     ///< for standard error
  bool stopped = false;  ///< the search was stopped
  std::string error;     ///< a usage error; `out` is empty then
};

template <class Report>
command_text as_text(const frontend::command_outcome<Report>& r, frontend::output_format f) {
  command_text t;
  t.stopped = r.result.kind == frontend::failure::stopped;
  t.error = r.result.kind == frontend::failure::usage ? r.result.message : "";
  if (!r.result.ok()) return t;
  frontend::rendered text = frontend::render(frontend::report(r.value), f);
  t.out = std::move(text.out);
  t.notes = std::move(text.notes);
  return t;
}

inline command_text find_text(const frontend::options& o, const frontend::job& j,
                              const frontend::search_functions& s,
                              const frontend::progress_fn& progress) {
  return as_text(frontend::run_find(o, j, s, progress), o.format);
}

inline command_text chart_text(const frontend::options& o, const frontend::job& j,
                               const frontend::search_functions& s,
                               const frontend::progress_fn& progress) {
  return as_text(frontend::run_chart(o, j, s, progress), o.format);
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_COMMAND_TEXT_H_
