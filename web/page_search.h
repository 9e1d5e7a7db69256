// The split search as the page runs it: on the one thread it has (the Web
// Worker's), with no pool of workers.
#ifndef TOOTHSET_WEB_PAGE_SEARCH_H_
#define TOOTHSET_WEB_PAGE_SEARCH_H_

#include "frontend/commands/job.h"

namespace web {

/// The search functions of one run of a command, on the calling thread
/// alone. A chart's rows all search the same gears for the same sizes: the
/// list is prepared at the first row and kept for the others, as the
/// command line does.
frontend::search_functions one_thread_search();

}  // namespace web

#endif  // TOOTHSET_WEB_PAGE_SEARCH_H_
