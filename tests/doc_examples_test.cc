// The documents held against the program they describe: every command
// line of README.md, doc/*.md and the man page run as a reader would type
// it, its output compared with what the page shows; CONTRIBUTING's map of
// the rooms against the rooms the layering test guards; the man page read
// by troff without a warning, naming every command the program has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cli/help.h"
#include "tests/browser.h"
#include "tests/layering_rooms.h"
#include "tests/program_runner.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = TOOTHSET_SOURCE_DIR;

// A command line of a page and what the page shows it write.
struct doc_example {
  std::string file;     ///< the page, from the top of the source tree
  int line = 0;         ///< the line of its "$ "
  std::string command;  ///< what follows "$ ", as the reader types it
  /// The lines the page shows after it; a line "..." stands for any number
  /// of lines left out. None: the output is not shown.
  std::vector<std::string> shown;
  int status = 0;  ///< the exit status a "$ echo $?" after it shows, else 0
};

void PrintTo(const doc_example& e, std::ostream* os) { *os << e.file << ":" << e.line; }

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pages whose examples are run: the README, doc/*.md and the man page.
std::vector<std::string> documents() {
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(kSource / "doc"))
    if (entry.path().extension() == ".md")
      pages.push_back("doc/" + entry.path().filename().string());
  std::sort(pages.begin(), pages.end());
  pages.insert(pages.begin(), "README.md");
  pages.push_back("doc/toothset.1");
  return pages;
}

bool is_man_page(const std::string& page) { return page.ends_with(".1"); }

// A line of a man page as the reader sees it: "\-" a minus, "\e" a
// backslash, "\&" nothing.
std::string unescaped(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    const char next = line[++i];
    if (next == '-')
      out += '-';
    else if (next == 'e')
      out += '\\';
    else if (next != '&')
      out += std::string("\\") + next;
  }
  return out;
}

// The ways a page starts the program: on the PATH, from build/example
// after the README's build, or from the top of the source tree.
bool starts_the_program(const std::string& command) {
  for (const char* program : {"toothset", "../toothset", "build/toothset"})
    if (command == program || command.starts_with(std::string(program) + " ")) return true;
  return false;
}

// A code block: its lines as shown, and the page's line of the first.
struct code_block {
  int first_line = 0;
  std::vector<std::string> lines;
};

// The code blocks of a Markdown page, lines indented by four blanks (and
// blank lines between such lines), or of a man page, between .EX and .EE.
std::vector<code_block> code_blocks(const std::string& page) {
  const std::vector<std::string> lines = lines_of(kSource / page);
  std::vector<code_block> blocks;
  bool open = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (is_man_page(page)) {
      if (line.starts_with(".EX")) {
        blocks.push_back({number + 1, {}});
        open = true;
      } else if (line.starts_with(".EE")) {
        open = false;
      } else if (open && !line.starts_with(".")) {
        blocks.back().lines.push_back(unescaped(line));
      }
      continue;
    }
    if (line.starts_with("    ")) {
      if (!open) blocks.push_back({number, {}});
      blocks.back().lines.push_back(line.substr(4));
      open = true;
    } else if (open && line.empty()) {
      blocks.back().lines.push_back("");
    } else {
      open = false;
    }
  }
  for (code_block& b : blocks)
    while (!b.lines.empty() && b.lines.back().empty()) b.lines.pop_back();
  return blocks;
}

// The examples of one page, in order.
std::vector<doc_example> examples_of(const std::string& page) {
  std::vector<doc_example> found;
  for (const code_block& block : code_blocks(page)) {
    doc_example* current = nullptr;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      const std::string& line = block.lines[i];
      if (!line.starts_with("$ ")) {
        if (current) current->shown.push_back(line);
        continue;
      }
      const std::string command = line.substr(2);
      if (command == "echo $?" && current && i + 1 < block.lines.size()) {
        current->status = std::stoi(block.lines[++i]);
        current = nullptr;
      } else if (starts_the_program(command)) {
        found.push_back({page, block.first_line + static_cast<int>(i), command, {}, 0});
        current = &found.back();
      } else {
        current = nullptr;
      }
    }
  }
  return found;
}

std::vector<doc_example> all_examples() {
  std::vector<doc_example> all;
  for (const std::string& page : documents()) {
    std::vector<doc_example> found = examples_of(page);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

// Whether `actual` from line `j` on is `shown` from line `i` on, a line
// "..." of it standing for any number of lines.
bool matches(const std::vector<std::string>& shown, std::size_t i,
             const std::vector<std::string>& actual, std::size_t j) {
  if (i == shown.size()) return j == actual.size();
  if (shown[i] == "...") {
    for (std::size_t k = j; k <= actual.size(); ++k)
      if (matches(shown, i + 1, actual, k)) return true;
    return false;
  }
  return j < actual.size() && shown[i] == actual[j] && matches(shown, i + 1, actual, j + 1);
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A fresh directory laid out as the source tree is after the README's
// build: examples/ as in the source, build/example holding the bundled
// gear list, build/toothset the built program, which is also `toothset`
// on the PATH.
void lay_out_tree(const temp_dir& dir) {
  fs::copy(kSource / "examples", dir.file("examples"), fs::copy_options::recursive);
  fs::create_directories(dir.file("build/example"));
  fs::create_directories(dir.file("bin"));
  fs::copy_file(kSource / "examples/TOOTHSET.DAT", dir.file("build/example/TOOTHSET.DAT"));
  fs::create_symlink(toothset_binary(), dir.file("build/toothset"));
  fs::create_symlink(toothset_binary(), dir.file("bin/toothset"));
}

// Runs `command_line` with the shell in `dir`, from `from` inside it.
run_result run_shell(const temp_dir& dir, const std::string& from,
                     const std::string& command_line) {
  run_options options;
  options.args = {"-c", "cd '" + from + "' && exec " + command_line};
  options.environment = {"PATH=" + dir.file("bin") + ":/usr/bin:/bin"};
  return run_program(dir, "/bin/sh", "", options);
}

class DocExample : public ::testing::TestWithParam<doc_example> {};

// The example as the page has it, where the page runs it: a command from
// build/toothset at the top of the tree, any other in build/example. Its
// standard output, then its standard error, is what the page shows.
TEST_P(DocExample, PrintsWhatThePageShows) {
  const doc_example& e = GetParam();
  temp_dir dir;
  lay_out_tree(dir);
  const std::string from = e.command.starts_with("build/") ? "." : "build/example";
  const run_result r = run_shell(dir, from, e.command);
  EXPECT_EQ(r.status, e.status) << e.command << "\n" << r.errors;
  if (e.shown.empty()) return;
  const std::vector<std::string> actual = split_lines(r.console + r.errors);
  EXPECT_TRUE(matches(e.shown, 0, actual, 0)) << "$ " << e.command << "\nThe page shows:\n"
                                              << joined(e.shown) << "The program writes:\n"
                                              << joined(actual);
}

INSTANTIATE_TEST_SUITE_P(Docs, DocExample, ::testing::ValuesIn(all_examples()),
                         [](const auto& test) {
                           std::string name =
                               test.param.file + "_" + std::to_string(test.param.line);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Every line of a page that starts the program after "$ " is one of the
// examples run: none stands where the reading of the code blocks misses
// it (a fenced block, an odd indentation).
TEST(DocExamples, EveryCommandLineOfThePagesIsRun) {
  for (const std::string& page : documents()) {
    int typed = 0;
    for (const std::string& line : lines_of(kSource / page)) {
      const std::string seen = is_man_page(page) ? unescaped(line) : line;
      const std::size_t at = seen.find_first_not_of(' ');
      if (at != std::string::npos && seen.compare(at, 2, "$ ") == 0 &&
          starts_the_program(seen.substr(at + 2)))
        ++typed;
    }
    EXPECT_EQ(examples_of(page).size(), static_cast<std::size_t>(typed)) << page;
  }
  EXPECT_FALSE(examples_of("README.md").empty());
}

TEST(DocExamples, TheReadmesInstallLineNamesWhatTheCiInstalls) {
  // One line a newcomer can paste: the packages that .ci/run installs on a
  // fresh machine, no more and no fewer.
  std::set<std::string> readme, ci;
  for (const std::string& line : lines_of(kSource / "README.md")) {
    const std::string head = "    sudo apt-get install ";
    if (!line.starts_with(head)) continue;
    std::istringstream words(line.substr(head.size()));
    for (std::string w; words >> w;) readme.insert(w);
  }
  const std::regex added(R"(missing\+=\(([a-z0-9.+-]+)\))");
  for (const std::string& line : lines_of(kSource / ".ci/run"))
    for (std::sregex_iterator m(line.begin(), line.end(), added), end; m != end; ++m)
      ci.insert((*m)[1]);
  EXPECT_FALSE(ci.empty());
  EXPECT_EQ(readme, ci);
}

TEST(DocExamples, ADottedLineStandsForAnyNumberOfLines) {
  const std::vector<std::string> out = {"a", "b", "c", "d"};
  EXPECT_TRUE(matches({"a", "...", "d"}, 0, out, 0));
  EXPECT_TRUE(matches({"...", "b", "...", "d"}, 0, out, 0));
  EXPECT_TRUE(matches({"a", "b", "...", "c", "d"}, 0, out, 0));
  EXPECT_TRUE(matches({"a", "b", "c", "d", "..."}, 0, out, 0));
  EXPECT_FALSE(matches({"a", "...", "c"}, 0, out, 0));
  EXPECT_FALSE(matches({"a", "c", "..."}, 0, out, 0));
  EXPECT_FALSE(matches({"a", "b", "c"}, 0, out, 0));
}

// The rows of CONTRIBUTING's map of the rooms: each room and the rooms
// its last column says it may include.
std::map<std::string, std::set<std::string>> contributing_rooms() {
  std::map<std::string, std::set<std::string>> rooms;
  bool in_map = false;
  for (const std::string& line : lines_of(kSource / "CONTRIBUTING.md")) {
    if (line.starts_with("## ")) in_map = line.starts_with("## The rooms");
    if (!in_map || !line.starts_with("| `")) continue;
    // The backquoted names of a cell, without a trailing "/".
    auto names = [](const std::string& cell) {
      std::set<std::string> found;
      for (std::size_t open = cell.find('`'); open != std::string::npos;) {
        const std::size_t close = cell.find('`', open + 1);
        std::string name = cell.substr(open + 1, close - open - 1);
        if (name.ends_with("/")) name.pop_back();
        found.insert(name);
        open = cell.find('`', close + 1);
      }
      return found;
    };
    const std::size_t first = line.find('|', 1), last = line.rfind('|', line.size() - 2);
    const std::set<std::string> room = names(line.substr(1, first - 1));
    if (room.size() == 1) rooms[*room.begin()] = names(line.substr(last + 1));
  }
  return rooms;
}

// The map names the rooms the layering test knows, no more, and each
// row's includes agree with it: every room named is one the room may
// include, and every room it may include is one of them or below them.
TEST(DocExamples, ContributingMapsTheRoomsTheLayeringTestGuards) {
  const auto& rooms = layering_rooms();
  const auto map = contributing_rooms();
  std::set<std::string> guarded, mapped;
  for (const auto& [room, uses] : rooms) guarded.insert(room);
  for (const auto& [room, uses] : map) mapped.insert(room);
  EXPECT_EQ(mapped, guarded);
  for (const auto& [room, named] : map) {
    if (!rooms.count(room)) continue;
    const std::set<std::string>& uses = rooms.at(room);
    std::set<std::string> reached = named;
    for (const std::string& n : named) {
      EXPECT_TRUE(uses.count(n)) << room << " may not include " << n;
      if (rooms.count(n)) reached.insert(rooms.at(n).begin(), rooms.at(n).end());
    }
    for (const std::string& u : uses) EXPECT_TRUE(reached.count(u)) << room << " leaves out " << u;
  }
}

// Troff reads the man page without a warning as man shows it on a plain
// terminal, so no glyph is missing and no line left unadjusted.
TEST(DocExamples, TheManPageReadsWithoutAWarning) {
  if (on_path("groff").empty()) GTEST_SKIP() << "no groff on PATH";
  temp_dir dir;
  run_options options;
  options.args = {
      "-c", "groff -man -Tascii -ww '" + (kSource / "doc/toothset.1").string() + "' >/dev/null"};
  const run_result r = run_program(dir, "/bin/sh", "", options);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
}

// Every command the program's usage names has its line in the man page's
// SYNOPSIS and a subsection of its own.
TEST(DocExamples, TheManPageHasEachCommandOfTheHelp) {
  std::vector<std::string> commands;
  std::istringstream help(frontend::help_text(std::nullopt));
  for (std::string line; std::getline(help, line) && !line.empty();) {
    // "toothset find [options]  ...": the word right after the name.
    const std::size_t at = line.find("toothset ");
    if (at == std::string::npos) continue;
    const std::size_t from = at + 9, to = line.find(' ', from);
    const std::string word = line.substr(from, to - from);
    if (!word.empty() && std::islower(static_cast<unsigned char>(word[0])))
      commands.push_back(word);
  }
  ASSERT_FALSE(commands.empty());
  const std::vector<std::string> man = lines_of(kSource / "doc/toothset.1");
  auto has = [&](const std::string& line) {
    return std::find(man.begin(), man.end(), line) != man.end();
  };
  for (const std::string& c : commands) {
    EXPECT_TRUE(has(".B toothset " + c)) << c;
    EXPECT_TRUE(has(".SS " + c)) << c;
  }
}

}  // namespace
}  // namespace testing_support
