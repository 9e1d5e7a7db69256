// The lathe profiles compiled into the program: the table holds the files
// of examples/profiles/ byte for byte, each of them reads and settles into
// a lathe, and a --profile name finds its own.
#include "frontend/core/lathe/shipped_profiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "frontend/cli/profile_lookup.h"
#include "frontend/commands/list_file.h"
#include "frontend/core/gearbox/gearbox.h"
#include "frontend/core/lathe/lathe_profile.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// The files of examples/profiles/, by name without ".profile".
std::map<std::string, std::string> files_of_examples() {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e :
       fs::directory_iterator(fs::path(TOOTHSET_SOURCE_DIR) / "examples/profiles")) {
    if (e.path().extension() != ".profile") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[e.path().stem().string()] = bytes.str();
  }
  return files;
}

TEST(ShippedProfiles, AreTheFilesOfTheExamplesByteForByteByName) {
  std::map<std::string, std::string> shipped;
  std::string before;
  for (const shipped_profile& p : shipped_profiles()) {
    EXPECT_LT(before, p.name) << "by name, each once";
    before = p.name;
    shipped[std::string(p.name)] = std::string(p.text);
  }
  EXPECT_EQ(shipped, files_of_examples());
  EXPECT_TRUE(shipped.count("mini-lathe") && shipped.count("bench-lathe"));
}

TEST(ShippedProfiles, EachReadsAndSettlesAndSaysToMeasureYourOwn) {
  gear_file_rules headers;
  headers.headers_only = true;
  for (const shipped_profile& p : shipped_profiles()) {
    SCOPED_TRACE(std::string(p.name));
    const list_file_reading read = parse_list_file(p.text, std::string(p.name), headers);
    ASSERT_TRUE(read.file) << read.file.error().message;
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_FALSE(read.file->list.title.empty()) << "the line that profiles lists";
    // A gearbox lathe's profile describes its box, its banjo not at all.
    if (box_lines_of(read.file->profile).any()) {
      const outcome<gearbox> box = settle_gearbox(box_lines_of(read.file->profile),
                                                  read.file->list.leadscrew, exactly({1, 1}));
      EXPECT_TRUE(box) << box.error().message;
    } else {
      const outcome<lathe_profile> settled = settle_profile(read.file->profile);
      EXPECT_TRUE(settled) << settled.error().message;
    }
    // In its prose, wherever its lines break.
    std::string prose(p.text);
    for (char& c : prose)
      if (c == '\n') c = ' ';
    EXPECT_NE(prose.find("measure your own"), std::string::npos);
  }
}

TEST(ShippedProfiles, EachSaysWhichWayATrainMustTurnOrWhyItDoesNot) {
  gear_file_rules headers;
  headers.headers_only = true;
  for (const shipped_profile& p : shipped_profiles()) {
    SCOPED_TRACE(std::string(p.name));
    const list_file_reading read = parse_list_file(p.text, std::string(p.name), headers);
    ASSERT_TRUE(read.file);
    std::string prose(p.text);
    for (char& c : prose)
      if (c == '\n') c = ' ';
    // A right-hand: line, or the remark that there is none, and why.
    EXPECT_TRUE(read.file->profile.find("right-hand") ||
                prose.find("gives no right-hand: line") != std::string::npos);
  }
}

TEST(ShippedProfiles, ThoseOfPublicCalculatorsSayWhereTheirFiguresComeFrom) {
  // The two of machines measured here say so; the others are as calculators
  // for those lathes state them.
  for (const shipped_profile& p : shipped_profiles()) {
    if (p.name == "mini-lathe" || p.name == "bench-lathe") continue;
    // A gearbox lathe's figures are its maker's plate.
    if (p.name.ends_with("-gearbox")) {
      EXPECT_NE(p.text.find("Where these figures come from: the lathe's thread plate"),
                std::string_view::npos);
      continue;
    }
    SCOPED_TRACE(std::string(p.name));
    EXPECT_NE(p.text.find("Where these figures come from: a public"), std::string_view::npos);
  }
}

TEST(ShippedProfiles, ANameFindsItsProfileWithOrWithoutItsEnding) {
  const struct {
    const char* name;
    const char* found;  // null: none
  } cases[] = {
      {"mini-lathe", "mini-lathe"},
      {"mini-lathe.profile", "mini-lathe"},
      {"bench-lathe.profile", "bench-lathe"},
      {"mini-lathe-any-reach", "mini-lathe-any-reach"},
      {"Mini-Lathe", nullptr},
      {"mini-lathe.profile.profile", nullptr},
      {"mini-lathe.prof", nullptr},
      {"./mini-lathe", nullptr},
      {".profile", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const shipped_profile* p = shipped_profile_named(c.name);
    if (!c.found) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, c.found);
  }
}

// A --profile that names no file nor shipped profile is told the shipped
// name it was likely meant for.
TEST(ShippedProfiles, ANameNearOneFindsTheNameMeant) {
  const struct {
    const char* name;
    const char* meant;  // null: none
  } cases[] = {
      {"bench", "bench-lathe"},                // a start of the name
      {"mini", "mini-lathe"},                  // of two, the shorter
      {"Mini-Lathe", "mini-lathe"},            // in another case
      {"bench-lahte.profile", "bench-lathe"},  // two edits, with its ending
      {"vevor-7x41", "vevor-7x14"},            //
      {"mw", nullptr},                         // two letters are too few
      {"lathe", nullptr},                      // no start of a name
      {"four-shaft-lathe-big", nullptr},       // more after a name is no start of it
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(shipped_profile_meant(c.name).value_or("<none>")),
              c.meant ? c.meant : "<none>");
  }
}

}  // namespace
}  // namespace frontend
