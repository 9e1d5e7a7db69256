#include "frontend/cli/option_table.h"

#include "common/limits.h"
#include "frontend/core/split/split_search.h"
#include "frontend/core/threads/thread_series.h"

namespace frontend {
namespace {

// The options of the lathe's profile.
void add_profile(std::vector<option_spec>& t, bool fit) {
  t.push_back({"profile", 0, "FILE",
               "the lathe's profile lines (module:, centres:, ...)\n"
               "from FILE, over those of the gear list",
               option_id::profile});
  if (fit) t.push_back({"fit", 0, "", "only trains that fit on the lathe's banjo", option_id::fit});
}

// The options that the commands share, after their own.
void add_common(std::vector<option_spec>& t, bool pairs = true, bool csv = true) {
  t.push_back({"gears", 'g', "FILE", "the gear list (default TOOTHSET.DAT)", option_id::gears});
  t.push_back({"teeth", 0, "LIST",
               "the gears themselves, in place of a gear list:\n"
               "20,20,30,35 or 2x20,30,35",
               option_id::teeth});
  t.push_back({"lenient", 0, "",
               "leave out gear lines that cannot be read, with a\n"
               "warning, where they would refuse the gear list",
               option_id::lenient});
  t.push_back({"leadscrew", 'l', "PITCH",
               "the leadscrew: 8tpi, 3mm (default: a \"leadscrew:\"\n"
               "line before STARTOFDATA in the gear list)",
               option_id::leadscrew});
  t.push_back({"fixed", 0, "RATIO",
               "fixed gearing between spindle and change gears,\n"
               "0.5 or 20/40 (default 1, or a \"fixed:\" line)",
               option_id::fixed});
  if (pairs)
    t.push_back(
        {"pairs", 'p', "K", "trains of at most K pairs, 1 to 10 (default 2)", option_id::pairs});
  if (csv) t.push_back({"csv", 0, "", "CSV instead of the table", option_id::csv});
  t.push_back({"help", 'h', "", "this help", option_id::help});
}

}  // namespace

std::vector<option_spec> option_table(command what) {
  std::vector<option_spec> t;
  if (what == command::find) {
    t.push_back({"thread", 't', "PITCH",
                 "the thread to cut: 1.5mm (or 1,5mm), 20tpi, module1.5,\n"
                 "dp16, or a size: M6, M10x1.25, 1/4-20, \"1/4 UNC\", 2BA",
                 option_id::thread});
    t.push_back({"starts", 0, "N",
                 "the thread has N starts: the target is its lead,\n"
                 "N pitches (default 1)",
                 option_id::starts});
    t.push_back({"ratio", 'r', "R",
                 "the ratio itself: 0.472441 or 127/60, exact up to\n"
                 "30 significant digits",
                 option_id::ratio});
    t.push_back(
        {"best", 'n', "N",
         "show the best N trains (default 10, at most " + std::to_string(kMaxBestTrains) + ")",
         option_id::best});
    t.push_back({"accuracy", 'a', "PERCENT", "show only trains within PERCENT of the target",
                 option_id::accuracy});
    add_profile(t, true);
    add_common(t);
  } else if (what == command::chart) {
    t.push_back({"series", 's', "LIST",
                 "series, comma-separated, in any case, of\n" + series_names() +
                     "\n(default, with no --threads: metric-coarse,unc;\n"
                     "given again, the lists add up)",
                 option_id::series});
    t.push_back({"threads", 0, "LIST",
                 "own threads, comma-separated: 0.5mm,0.75mm,20tpi,M6\n"
                 "(the comma parts the list: no decimal comma here;\n"
                 "given again, the lists add up)",
                 option_id::threads});
    t.push_back({"accuracy", 'a', "PERCENT", "the fewest pairs within PERCENT (default 0.1)",
                 option_id::accuracy});
    t.push_back({"wide", 0, "", "every column: ratio, drivers, driven, cuts; a row\nper thread",
                 option_id::wide});
    t.push_back(
        {"html", 0, "", "a page to print: the tables and each train drawn", option_id::html});
    t.push_back({"title", 0, "TEXT",
                 "the page's title (default: the gear list's first\nline of text)",
                 option_id::title});
    t.push_back({"output", 'o', "FILE", "write the chart to FILE (default: standard output)",
                 option_id::output});
    add_profile(t, true);
    add_common(t);
  } else if (what == command::fit) {
    t.push_back({"thread", 't', "PITCH",
                 "the thread the train is for, to show its error\n(as find takes it: 1.5mm, M6)",
                 option_id::thread});
    t.push_back({"starts", 0, "N", "the thread has N starts (default 1)", option_id::starts});
    add_profile(t, false);
    add_common(t, false, true);
  } else if (what == command::draw) {
    t.push_back({"thread", 't', "PITCH",
                 "the thread the train is for, for the title\n(as find takes it: 1.5mm, M6)",
                 option_id::thread});
    t.push_back({"starts", 0, "N", "the thread has N starts (default 1)", option_id::starts});
    t.push_back({"output", 'o', "FILE", "write the picture to FILE (default: standard output)",
                 option_id::output});
    add_profile(t, false);
    add_common(t, false, false);
  } else if (what == command::buy) {
    t.push_back({"series", 's', "LIST", "series, comma-separated, of\n" + series_names(),
                 option_id::series});
    t.push_back({"threads", 0, "LIST", "own pitches, comma-separated: 0.5mm,0.75mm,20tpi",
                 option_id::threads});
    t.push_back({"accuracy", 'a', "PERCENT", "the fewest pairs within PERCENT (default 0.1)",
                 option_id::accuracy});
    t.push_back({"candidates", 0, "FROM-TO",
                 "the tooth counts to try, 1 to " + std::to_string(common::kMaxCandidateTeeth) +
                     " (default 18-130)",
                 option_id::candidates});
    t.push_back({"count", 0, "N", "buy 1 gear or 2 at once (default 1)", option_id::count});
    t.push_back({"best", 'n', "N", "show the best N candidates (default 5)", option_id::best});
    add_profile(t, true);
    add_common(t);
  } else {
    t.push_back({"help", 'h', "", "this help", option_id::help});
    t.push_back({"version", 0, "", "the version", option_id::version});
  }
  return t;
}

}  // namespace frontend
