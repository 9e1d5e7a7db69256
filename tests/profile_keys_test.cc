// The table of profile keys: the man page lists each key with the
// table's meaning, unit and default, and a misspelt key finds the key
// it was meant to be.
#include "frontend/core/lathe/profile_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace frontend {
namespace {

// The man page's list of keys: each ".TP" followed by ".B key:", the key
// with the text of the lines after it up to the next request, minus signs
// unescaped.
std::map<std::string, std::string> man_page_keys() {
  std::ifstream in(TOOTHSET_SOURCE_DIR "/doc/toothset.1");
  std::map<std::string, std::string> keys;
  std::string line, key;
  bool after_tp = false;
  while (std::getline(in, line)) {
    const bool request = !line.empty() && line[0] == '.';
    if (after_tp && line.rfind(".B ", 0) == 0 && line.back() == ':') {
      key = line.substr(3, line.size() - 4);
      keys[key];
    } else if (request) {
      key.clear();
    } else if (!key.empty()) {
      std::string& text = keys[key];
      if (!text.empty()) text += ' ';
      for (std::size_t at = 0; at < line.size(); ++at)
        if (line.compare(at, 2, "\\-") != 0) text += line[at];
    }
    after_tp = line == ".TP";
  }
  return keys;
}

TEST(ProfileKeys, TheManPageListsEachKeyAsTheTableHasIt) {
  const std::map<std::string, std::string> man = man_page_keys();
  std::map<std::string, std::string> table;
  for (const profile_key& k : profile_keys()) table[std::string(k.key)] = profile_key_line(k) + ".";
  // Only profile keys are given as ".B key:" after a ".TP".
  EXPECT_EQ(man, table);
  EXPECT_EQ(table.at("clearance"),
            "the least gap between a gear's tip circle and what it must clear (mm or in); "
            "default 1 mm.");
}

TEST(ProfileKeys, EachKeyIsFoundAndNoOther) {
  for (const profile_key& k : profile_keys()) {
    EXPECT_TRUE(is_profile_key(k.key)) << k.key;
    EXPECT_EQ(find_profile_key(k.key), &k) << k.key;
  }
  for (const char* word : {"", "Module", "module:", "leadscrew", "fixed", "stud reach"})
    EXPECT_FALSE(is_profile_key(word)) << word;
}

TEST(ProfileKeys, AMisspeltKeyFindsTheNearestWithinTwoEdits) {
  const struct {
    const char* word;
    const char* nearest;  // nullptr: none near enough
  } cases[] = {
      {"centres", "centres"},                 // a key is its own nearest
      {"centre", "centres"},                  // a letter short
      {"modules", "module"},                  // a letter over
      {"stud_reach", "stud-reach"},           // a letter changed
      {"centers", "centres"},                 // two letters swapped, one edit
      {"studreach", "stud-reach"},            // the hyphen left out
      {"modulus", "module"},                  // two edits
      {"clearances!", "clearance"},           // two letters over
      {"axel-gaer", "axle-gear"},             // two swaps
      {"claerace", "clearance"},              // a swap and a letter short
      {"shafts", "shaft"},                    // not axle-shaft, further off
      {"leadscrew-shat", "leadscrew-shaft"},  // a long key
      {"banjo", nullptr},                     // six letters short of banjo-angle
      {"leadscrew", nullptr},                 // a header key of its own
      {"centimetres", nullptr},               // four edits
      {"gears", nullptr},                     // free text
      {"dp", "dp"},                           // a short key is its own nearest
      {"db", nullptr},                        // but a short word is no short key misspelt
      {"a", nullptr},
      {"sp", nullptr},
      {"stud", "studs"},  // one edit of five letters is near
  };
  for (const auto& c : cases) {
    const std::optional<std::string_view> found = nearest_profile_key(c.word);
    EXPECT_EQ(found.value_or("<none>"), c.nearest ? c.nearest : "<none>") << c.word;
  }
}

}  // namespace
}  // namespace frontend
