// The program's text reports split back into their setting and their
// table's cells, as the web page shows them.
#include "web/report_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/render/text_table.h"
#include "tests/program_runner.h"

namespace web {
namespace {

using table_cells = std::vector<std::vector<std::string>>;

TEST(ReportTable, GivesBackTheCellsOfAnAlignedTable) {
  // Flush left and right, empty cells (within a line and at its end, which
  // loses its blanks), cells with blanks in them, a heading wider than its
  // cells and one narrower.
  const std::vector<frontend::column> columns = {
      {"rank", true}, {"train"}, {"A", true}, {"idler", true}, {"pitch", true}, {"newly within"}};
  const table_cells rows = {{"1", "45:55-50:65", "45", "", "0.9991259 mm", "M1.6, M1.8"},
                            {"10", "50-20-80", "", "20", "1 mm", ""},
                            {"2", "21:40", "120", "", "0.5 mm", "M36"}};
  table_cells expected = {{"rank", "train", "A", "idler", "pitch", "newly within"}};
  expected.insert(expected.end(), rows.begin(), rows.end());
  const std::string setting = "target:     thread 1 mm\nleadscrew:  16 tpi\n\n";
  const report_table split = split_report_table(setting + frontend::aligned_table(columns, rows));
  EXPECT_EQ(split.setting, setting);
  EXPECT_EQ(split.cells, expected);
}

TEST(ReportTable, AllIsTableWithoutABlankLineAndNothingWithoutLines) {
  const report_table split = split_report_table("a  b\n1  2\n");
  EXPECT_EQ(split.setting, "");
  EXPECT_EQ(split.cells, (table_cells{{"a", "b"}, {"1", "2"}}));
  EXPECT_EQ(split_report_table("just a line\n\n").cells, table_cells{});
  EXPECT_EQ(split_report_table("").cells, table_cells{});
}

testing_support::run_result program(const std::vector<std::string>& args) {
  testing_support::temp_dir dir;
  for (const char* name :
       {"mini-lathe.gears", "mini-lathe.profile", "bench-lathe.profile", "TOOTHSET.DAT"}) {
    const bool profile = std::string(name).ends_with(".profile");
    std::ifstream in(std::string(TOOTHSET_SOURCE_DIR) +
                     (profile ? "/examples/profiles/" : "/examples/") + name);
    std::ostringstream text;
    text << in.rdbuf();
    dir.write(name, text.str());
  }
  testing_support::run_options o;
  o.args = args;
  return testing_support::run_program(dir, testing_support::toothset_binary(), "", o);
}

// The "train" cell of each row of a find's CSV (whose quoted cells hold
// no commas).
std::vector<std::string> trains_of_csv(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line;
  std::vector<std::string> trains;
  std::size_t column = 0;
  for (bool heading = true; std::getline(lines, line); heading = false) {
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == ',')
        cells.emplace_back();
      else if (c != '"')
        cells.back() += c;
    }
    if (heading)
      column =
          static_cast<std::size_t>(std::find(cells.begin(), cells.end(), "train") - cells.begin());
    else
      trains.push_back(cells.at(column));
  }
  return trains;
}

// The program's own tables, as the page splits them: a cell for each
// heading in every row, and the rows' trains those of its CSV, row by row,
// which is how the page finds the train of a row tapped.
TEST(ReportTable, SplitsTheProgramsTablesIntoTheirColumns) {
  const std::vector<std::vector<std::string>> commands = {
      {"find", "--profile", "bench-lathe.profile", "--fit", "-t", "1.25mm", "-p", "3", "-n", "30"},
      {"find", "-g", "mini-lathe.gears", "--profile", "mini-lathe.profile", "--fit", "-t", "1mm"},
      {"find", "-g", "mini-lathe.gears", "-t", "20tpi", "-n", "40"},
      {"chart", "-g", "mini-lathe.gears", "--profile", "mini-lathe.profile", "--fit", "-s",
       "metric-coarse,unc,bsw,ba"},
      {"buy", "-g", "mini-lathe.gears", "-s", "metric-coarse,unc", "--count", "2"},
  };
  for (const auto& args : commands) {
    const testing_support::run_result text = program(args);
    ASSERT_EQ(text.status, 0) << text.errors;
    const report_table split = split_report_table(text.console);
    ASSERT_GT(split.cells.size(), 1u) << text.console;
    EXPECT_EQ(text.console.rfind(split.setting, 0), 0u);
    for (const auto& row : split.cells)
      ASSERT_EQ(row.size(), split.cells[0].size()) << args[0] << ": " << text.console;
    if (args[0] != "find") continue;
    std::vector<std::string> with_csv = args;
    with_csv.push_back("--csv");
    const std::vector<std::string> csv = trains_of_csv(program(with_csv).console);
    const auto train = std::find(split.cells[0].begin(), split.cells[0].end(), "train");
    ASSERT_NE(train, split.cells[0].end());
    ASSERT_EQ(csv.size() + 1, split.cells.size());
    for (std::size_t row = 0; row < csv.size(); ++row)
      EXPECT_EQ(split.cells[row + 1][static_cast<std::size_t>(train - split.cells[0].begin())],
                csv[row]);
  }
}

}  // namespace
}  // namespace web
