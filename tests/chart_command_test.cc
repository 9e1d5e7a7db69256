// chart's rows on a fake pick: their order, the table, the CSV and the
// progress over all rows.
#include "frontend/commands/chart_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/command_text.h"
#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::chart_text;
using testing_support::command_text;
using testing_support::find_text;
using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

// The bytes of a file of examples/ (a profile: of examples/profiles/).
std::string example(const char* name) {
  const std::string dir =
      std::string(name).ends_with(".profile") ? "/examples/profiles/" : "/examples/";
  std::ifstream in(TOOTHSET_SOURCE_DIR + dir + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The program run in a fresh directory holding the bundled gear lists and
// profiles of examples/.
run_result run_on_examples(const std::vector<std::string>& args) {
  temp_dir dir;
  for (const char* name :
       {"TOOTHSET.DAT", "mini-lathe.gears", "bench-lathe.profile", "mini-lathe.profile"})
    dir.write(name, example(name));
  return run_toothset_with(dir, args);
}

// Picks 40:127 for every target, within when the target is below 0.5, and
// no train at all for targets above 2; reports each row half done.
search_functions fake_pick(std::vector<double>* targets, std::vector<double>* accuracies) {
  search_functions s;
  s.pick = [=](const std::vector<int>&, const target_ratio& t, int, double accuracy,
               const progress_fn& progress, const split_rules&) {
    targets->push_back(t.value);
    accuracies->push_back(accuracy);
    if (progress) progress(0.5);
    chart_pick p;
    if (t.value > 2) return p;
    train tr;
    tr.drivers = {40};
    tr.driven = {127};
    tr.ratio = 40.0 / 127.0;
    tr.error_percent = (tr.ratio - t.value) * 100 / t.value;
    tr.exact = t.exact && t.num == 40 && t.den == 127;
    p.pick = tr;
    p.within = t.value < 0.5;
    return p;
  };
  return s;
}

options chart_options(std::vector<std::string> args) {
  outcome<options> p = parse_command_line(args);
  EXPECT_EQ(p.error().message, "");
  return p.ok() ? *p : options{};
}

job lathe_job(const char* leadscrew = "8tpi") {
  job j;
  j.teeth = {40, 127};
  j.leadscrew = read_pitch(leadscrew).value;
  return j;
}

TEST(ChartCommand, RowsInTheOrderGiven) {
  std::vector<double> targets, accuracies, shares;
  const command_text r =
      chart_text(chart_options({"chart", "-s", "me,ba", "--threads", "1mm,4tpi"}), lathe_job(),
                 fake_pick(&targets, &accuracies), [&](double s) {
                   shares.push_back(s);
                   return false;
                 });
  ASSERT_EQ(targets.size(), 2u + 11u + 2u);
  EXPECT_DOUBLE_EQ(targets[0], 0.25);              // 32 TPI on 8 TPI
  EXPECT_DOUBLE_EQ(targets[2], 1.0 * 8 / 25.4);    // 0BA, 1 mm
  EXPECT_DOUBLE_EQ(targets[12], 0.35 * 8 / 25.4);  // 10BA
  EXPECT_DOUBLE_EQ(targets[14], 2.0);              // 4 TPI
  EXPECT_EQ(accuracies[0], kChartAccuracy);
  ASSERT_EQ(shares.size(), 15u);
  EXPECT_DOUBLE_EQ(shares[0], 0.5 / 15);
  EXPECT_DOUBLE_EQ(shares[14], 14.5 / 15);
  EXPECT_EQ(r.out.substr(0, r.out.find("\nme ")),
            "leadscrew:  8 tpi\n"
            "gears:      2, trains of 1 to 2 pairs\n"
            "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
            "\n"
            "series   thread  pitch    train      error  within");
}

// The header says when only trains that fit were searched.
TEST(ChartCommand, HeaderSaysOnlyTrainsThatFit) {
  std::vector<double> targets, accuracies;
  const command_text r =
      chart_text(chart_options({"chart", "--threads", "1mm", "-p", "1", "--fit"}), lathe_job(),
                 fake_pick(&targets, &accuracies), nullptr);
  EXPECT_EQ(r.out.substr(0, r.out.find("\naccuracy:")),
            "leadscrew:  8 tpi\n"
            "gears:      2, trains of 1 pair, only those that fit");
}

TEST(ChartCommand, Table) {
  std::vector<double> targets, accuracies;
  const command_text r = chart_text(
      chart_options({"chart", "--threads", "1.2mm,10mm,32tpi", "-a", "0.5", "-p", "3", "--wide"}),
      lathe_job(), fake_pick(&targets, &accuracies), nullptr);
  EXPECT_EQ(accuracies[0], 0.5);
  EXPECT_EQ(r.out,
            "leadscrew:  8 tpi\n"
            "gears:      2, trains of 1 to 3 pairs\n"
            "accuracy:   0.5 %: the fewest pairs within it, else the nearest train\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
            "\n"
            "series   thread  pitch   train   drivers  driven         ratio      cuts     error  "
            "within\n"
            "threads  1.2mm   1.2 mm  40:127  40       127     0.3149606299      1 mm  -16.67 %  "
            "yes\n"
            "threads  10mm    10 mm   -                                                          "
            "no\n"
            "threads  32tpi   32 tpi  40:127  40       127     0.3149606299  25.4 tpi  +25.98 %  "
            "yes\n");
}

// The table as it fits 80 columns: threads of one series and one pitch on
// one line (1/2 and 1/2" are both 13 tpi here), and the default series
// named in the header when none is asked for.
TEST(ChartCommand, NarrowTableSharesLinesOfOnePitch) {
  std::vector<double> targets, accuracies;
  const command_text r =
      chart_text(chart_options({"chart", "--threads", "1.2mm,32tpi,10mm,1.20mm"}), lathe_job(),
                 fake_pick(&targets, &accuracies), nullptr);
  EXPECT_EQ(r.out,
            "leadscrew:  8 tpi\n"
            "gears:      2, trains of 1 to 2 pairs\n"
            "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
            "\n"
            "series   thread         pitch   train      error  within\n"
            "threads  1.2mm, 1.20mm  1.2 mm  40:127  -16.67 %  yes\n"
            "threads  32tpi          32 tpi  40:127  +25.98 %  yes\n"
            "threads  10mm           10 mm   -                 no\n");

  targets.clear();
  const command_text d =
      chart_text(chart_options({"chart"}), lathe_job(), fake_pick(&targets, &accuracies), nullptr);
  EXPECT_EQ(targets.size(), 37u + 25u);  // metric-coarse and unc
  EXPECT_NE(d.out.find("\nseries:     metric-coarse, unc (by default; see --series, --threads)\n"),
            std::string::npos)
      << d.out;
  EXPECT_NE(d.out.find("\nmetric-coarse  M14, M16 "), std::string::npos) << d.out;
  std::size_t from = 0;
  while (from < d.out.size()) {
    const std::size_t lf = d.out.find('\n', from);
    EXPECT_LE(lf - from, 80u) << d.out.substr(from, lf - from);
    from = lf + 1;
  }
}

// Threads of one series and one pitch share one line however many they
// are; where their names would widen the table past 80 columns, they wrap
// after a comma onto rows of their own, the line's other cells left blank.
TEST(ChartCommand, ThreadsOfOnePitchWrapToEightyColumns) {
  std::vector<double> targets, accuracies;
  const command_text r = chart_text(
      chart_options({"chart", "--threads",
                     "1.2mm,32tpi,1.20mm,1.200mm,1.2000mm,1.20000mm,1.200000mm,1.2000000mm"}),
      lathe_job(), fake_pick(&targets, &accuracies), nullptr);
  EXPECT_EQ(targets.size(), 8u);
  EXPECT_EQ(r.out.substr(r.out.find("\nseries ") + 1),
            "series   thread                              pitch   train      error  within\n"
            "threads  1.2mm, 1.20mm, 1.200mm, 1.2000mm,   1.2 mm  40:127  -16.67 %  yes\n"
            "         1.20000mm, 1.200000mm, 1.2000000mm\n"
            "threads  32tpi                               32 tpi  40:127  +25.98 %  yes\n");
}

TEST(ChartCommand, CsvQuotesNamesWithBlanks) {
  std::vector<double> targets, accuracies;
  job j = lathe_job("3mm");
  j.fixed = exactly({1, 2});
  const command_text r = chart_text(chart_options({"chart", "-s", "unc", "--csv"}), j,
                                    fake_pick(&targets, &accuracies), nullptr);
  EXPECT_DOUBLE_EQ(targets[0], 25.4 / 64 / 3 * 2);
  const std::string head =
      "series,thread,pitch,pairs,drivers,driven,train,ratio,achieved,error_percent,within\n";
  ASSERT_EQ(r.out.substr(0, head.size()), head);
  EXPECT_NE(r.out.find("\nunc,#1,64tpi,1,40,127,40:127,0.31496062992125984,"
                       "53.763333333333335,+19.040238080476158,yes\n"),
            std::string::npos)
      << r.out;
  // From 8 TPI on the ratios are beyond what the fake picks.
  EXPECT_NE(r.out.find("\nunc,\"1 1/8\",7tpi,,,,,,,,no\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nunc,2,4.5tpi,,,,,,,,no\n"), std::string::npos) << r.out;
}

// On the mini lathe 40:35-55:50, the train as the search finds it, fouls
// the axle; 40:50-55:35 goes on. Each output shows the one that goes on.
TEST(ChartCommand, EveryOutputShowsTheArrangementThatFits) {
  const std::vector<std::string> chart = {"chart",     "-g",  "mini-lathe.gears",
                                          "--threads", "2mm", "--fit"};
  struct output_case {
    const char* option;
    std::string shows;
  };
  const output_case cases[] = {
      {"--csv",
       "\nthreads,2mm,2mm,2,\"40 55\",\"35 50\",40:50-55:35,1.2571428571428571,"
       "1.9957142857142858,-0.21428571428571427,no,,\"A, B-C, D\",\"-18.547236990991408 41\",1\n"},
      {"--wide",
       "\nthreads  2mm     2 mm   40:50-55:35  40 55    35 50   1.257142857  1.995714 mm  "
       "-0.2143 %  no      A 40  B 50  C 55  D 35  1.0 mm\n"},
      {"--html", "<title>40:50-55:35</title>"},
      {"--html",
       "<td class=\"gears\">40:50-55:35<br/><span class=\"at\">A</span>40 <span "
       "class=\"at\">B</span>50 <span class=\"at\">C</span>55 <span class=\"at\">D</span>35<br/>"
       "room 1.0 mm</td>"},
      {"--fit", "\nthreads  2mm     2 mm     40   50-55         35  -0.2143 %  no      1.0 mm\n"},
  };
  for (const output_case& c : cases) {
    SCOPED_TRACE(c.option);
    std::vector<std::string> args = chart;
    args.push_back(c.option);
    const run_result r = run_on_examples(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_NE(r.console.find(c.shows), std::string::npos) << r.console;
    EXPECT_EQ(r.console.find("40:35-55:50"), std::string::npos) << r.console;
  }
}

// A column is one place on the lathe in every row: the leadscrew's gear
// under its own heading in a row of 2 pairs (M4) as in one of 3 (M5).
TEST(ChartCommand, EachColumnIsOnePlaceOnTheLathe) {
  const run_result r = run_on_examples({"chart", "--profile", "bench-lathe.profile", "--fit", "-p",
                                        "3", "--threads", "0.7mm,0.8mm"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.substr(r.console.find("\nthread") + 1),
            "thread  pitch   axle  stud 1  stud 2  leadscrew       error  within     room\n"
            "0.7mm   0.7 mm    30   68-50                100  +0.05252 %  yes      9.0 mm\n"
            "0.8mm   0.8 mm    40   68-30     100         70  +0.05252 %  yes     21.0 mm\n");
}

// Without --fit a profile hides no train: each row shows its train, as it
// goes on where it does, and says whether it fits.
TEST(ChartCommand, AProfileWithoutFitShowsEveryTrainAndWhetherItFits) {
  const run_result r =
      run_on_examples({"chart", "-g", "mini-lathe.gears", "--threads", "0.25mm,0.5mm,0.35mm"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.substr(r.console.find("\nseries") + 1),
            "series   thread  pitch    train            error  within  fits\n"
            "threads  0.25mm  0.25 mm  21:50-30:80  +0.0125 %  yes     yes\n"
            "threads  0.5mm   0.5 mm   21:40-30:50  +0.0125 %  yes     no\n"
            "threads  0.35mm  0.35 mm  21:50-30:57  +0.2632 %  no      no\n"
            "\n"
            "fits no: no arrangement of the train goes on this lathe; --fit picks\n"
            "only trains that fit.\n");
}

}  // namespace

// A chart too wide for 80 columns with its series column (the shafts of a
// two-stud lathe) leaves it out: one series named in the header, more each
// on a line before its rows.
TEST(ChartCommand, ASeriesColumnTooWideForEightyColumnsGoesAboveTheRows) {
  const std::vector<std::string> base = {
      "chart", "-g", "mini-lathe.gears", "--profile", "bench-lathe.profile", "--fit"};
  struct fold_case {
    std::vector<std::string> more;
    std::vector<std::string> shows;
  };
  const fold_case cases[] = {
      {{}, {"\nthread     pitch    axle", "\nmetric-coarse:\nM1, M1.1,  0.25 mm", "\nunc:\n#1 "}},
      {{"-s", "metric-coarse"}, {"\nseries:     metric-coarse\n\nthread  "}},
  };
  for (const fold_case& c : cases) {
    std::vector<std::string> args = base;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const run_result r = run_on_examples(args);
    ASSERT_EQ(r.status, 0) << r.errors;
    for (const std::string& s : c.shows) EXPECT_NE(r.console.find(s), std::string::npos) << s;
    std::istringstream lines(r.console);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
}

}  // namespace frontend
