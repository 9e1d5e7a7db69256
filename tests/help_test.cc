// The help made from the option tables, held against the man page: every
// option of a command is in both, with the same letter and value name.
#include "frontend/cli/help.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "frontend/cli/option_table.h"

namespace frontend {
namespace {

// An option as the help's first column writes it: "-g, --gears FILE".
std::string option_head(const option_spec& o) {
  std::string s = o.letter ? std::string("-") + o.letter + ", " : "";
  s += "--" + std::string(o.name);
  if (!o.argument.empty()) s += " " + std::string(o.argument);
  return s;
}

// The options that the man page's OPTIONS section lists under each of its
// subsections ("Every command", "find", "chart", ...), each as option_head
// writes it: the line after a .TP, its font macro, escapes and quotes
// taken away.
std::map<std::string, std::set<std::string>> man_page_options() {
  std::ifstream in(TOOTHSET_SOURCE_DIR "/doc/toothset.1");
  std::map<std::string, std::set<std::string>> by_section;
  std::string line, section;
  bool in_options = false, after_tp = false;
  int nested = 0;  // a list within an option's text (.RS to .RE) holds no options
  while (std::getline(in, line)) {
    if (line.rfind(".SH ", 0) == 0) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    if (line.rfind(".SS ", 0) == 0) section = line.substr(4);
    if (line == ".RS") ++nested;
    if (line == ".RE") --nested;
    if (after_tp && !section.empty() && nested == 0) {
      // A font macro's arguments are joined without blanks; a quoted one
      // keeps its blanks.
      std::string clean;
      bool quote = false;
      for (char c : line.substr(line.find(' ') + 1)) {
        if (c == '"')
          quote = !quote;
        else if (c != '\\' && (c != ' ' || quote))
          clean += c;
      }
      by_section[section].insert(clean);
    }
    after_tp = line == ".TP";
  }
  return by_section;
}

TEST(Help, ListsEveryOptionOfTheTableAsTheManPageDoes) {
  const auto man = man_page_options();
  ASSERT_TRUE(man.count("Every command") && man.count("find") && man.count("chart") &&
              man.count("buy") && man.count("fit") && man.count("draw"));
  for (command c : {command::find, command::chart, command::buy, command::fit, command::draw}) {
    const std::string name = c == command::find    ? "find"
                             : c == command::chart ? "chart"
                             : c == command::buy   ? "buy"
                             : c == command::fit   ? "fit"
                                                   : "draw";
    std::set<std::string> from_table;
    for (const option_spec& o : option_table(c)) from_table.insert(option_head(o));
    std::set<std::string> from_man = man.at(name);
    from_man.insert(man.at("Every command").begin(), man.at("Every command").end());
    EXPECT_EQ(from_table, from_man) << name;
    // And the help shows each of them at the start of a line.
    const std::string help = help_text(c);
    for (const std::string& head : from_table)
      EXPECT_NE(help.find("\n  " + std::string(head[1] == '-' ? "    " : "") + head),
                std::string::npos)
          << name << ": " << head;
  }
}

TEST(Help, MeaningsStartInOneColumnAndContinueUnderIt) {
  const std::string help = help_text(command::chart);
  std::istringstream lines(help.substr(help.find("\n\n") + 2));
  std::string line;
  while (std::getline(lines, line)) {
    ASSERT_GT(line.size(), 26u) << line;
    EXPECT_NE(line[25], ' ') << line;
    EXPECT_EQ(line[24], ' ') << line;
  }
}

}  // namespace
}  // namespace frontend
