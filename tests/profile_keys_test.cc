// The table of profile keys: the man page lists each key with the
// table's meaning, unit and default, and a misspelt key finds the key
// it was meant to be.
#include "frontend/core/lathe/profile_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

// doc/gear-list.md's list of header keys, in order: the backquoted keys
// of its "the lathe's profile:" item before the prose that follows them
// (which opens with a parenthesis), then the key that opens each item of
// "a quick-change gearbox".
std::vector<std::string> gear_list_doc_keys() {
  std::ifstream in(TOOTHSET_SOURCE_DIR "/doc/gear-list.md");
  std::string line, item;
  std::vector<std::string> box;
  enum { elsewhere, profile, gearbox } at = elsewhere;
  while (std::getline(in, line)) {
    const bool item_starts = !line.empty() && line.rfind("  ", 0) != 0;
    if (line.rfind("- the lathe's profile:", 0) == 0) {
      at = profile;
    } else if (line.rfind("- a quick-change gearbox", 0) == 0) {
      at = gearbox;
      continue;
    } else if (at == gearbox && item_starts) {
      break;
    } else if (item_starts) {
      at = elsewhere;
    }
    if (at == profile) item += line + ' ';
    if (at == gearbox && line.rfind("  - `", 0) == 0) {
      const std::size_t end = line.find('`', 5);
      if (end != std::string::npos && line[end - 1] == ':') box.push_back(line.substr(5, end - 6));
    }
  }
  item = item.substr(0, item.find('('));
  std::vector<std::string> keys;
  for (std::size_t open = item.find('`'); open != std::string::npos;) {
    const std::size_t close = item.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string quoted = item.substr(open + 1, close - open - 1);
    if (!quoted.empty() && quoted.back() == ':')
      keys.push_back(quoted.substr(0, quoted.size() - 1));
    open = item.find('`', close + 1);
  }
  keys.insert(keys.end(), box.begin(), box.end());
  return keys;
}

TEST(ProfileKeys, TheGearListsDocListsEveryKeyInTheTablesOrder) {
  std::vector<std::string> table;
  for (const profile_key& k : profile_keys()) table.emplace_back(k.key);
  EXPECT_EQ(gear_list_doc_keys(), table);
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

// A draft of every key's sample, but the second of the gears' size (a dp
// beside the module) and the keys `left_out`.
profile_draft sample_draft(std::vector<std::string_view> left_out = {}) {
  profile_draft d;
  bool size_given = false;
  for (const profile_key& k : profile_keys()) {
    if (k.sample.empty() || std::find(left_out.begin(), left_out.end(), k.key) != left_out.end())
      continue;
    if (k.group == profile_group::size && std::exchange(size_given, true)) continue;
    EXPECT_EQ(read_profile_value(k.key, k.sample, d).message, "") << k.key;
  }
  return d;
}

// Each row's default and sample are values its reader takes, and each
// row's columns agree with one another.
TEST(ProfileKeys, EachRowsDefaultAndSampleAreValuesOfIt) {
  for (const profile_key& k : profile_keys()) {
    for (std::string_view value : {k.default_value, k.sample}) {
      if (value.empty()) continue;
      profile_draft d;
      EXPECT_EQ(read_profile_value(k.key, value, d).message, "") << k.key << ": " << value;
    }
    EXPECT_TRUE(k.default_value.empty() || k.needed.empty()) << k.key << ": needed, with a default";
    if (!k.stands_in.empty()) {
      const profile_key* in = find_profile_key(k.stands_in);
      ASSERT_NE(in, nullptr) << k.key;
      EXPECT_TRUE(std::holds_alternative<std::monostate>(in->field))
          << k.stands_in << ", which stands in for " << k.key << ", has a field of its own";
    }
  }
}

// A profile of the samples settles, writes each sample back as its line
// and reads back to the same text: a key the table gains is read, settled
// and written by its row alone.
TEST(ProfileKeys, TheSamplesSettleAndAreWrittenBackAsGiven) {
  const profile_draft samples = sample_draft();
  const outcome<lathe_profile> settled = settle_profile(samples);
  ASSERT_TRUE(settled) << settled.error().message;
  const std::string text = profile_text(*settled);
  for (const profile_key& k : profile_keys()) {
    if (!samples.find(k.key) || std::holds_alternative<std::monostate>(k.field)) continue;
    const std::string line = std::string(k.key) + ": " + std::string(k.sample) + "\n";
    EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
  }
  profile_draft again;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at), colon = text.find(':', at);
    EXPECT_TRUE(read_profile_value(text.substr(at, colon - at),
                                   text.substr(colon + 1, end - colon - 1), again)
                    .ok());
    at = end + 1;
  }
  const outcome<lathe_profile> back = settle_profile(again);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(profile_text(*back), text);
}

// The message of a profile of no line names the needed keys, a stand-in
// for the keys it stands in for.
TEST(ProfileKeys, TheNeededKeysAreNamedFromTheTable) {
  EXPECT_EQ(needed_profile_keys(), "module: (or dp:), centres:, stud-reach: and shaft: lines");
}

// A key a profile cannot do without is asked for by its row's words, by
// the key it may stand in for where it has one.
TEST(ProfileKeys, ANeededKeyLeftOutIsAskedFor) {
  for (const profile_key& k : profile_keys()) {
    if (k.needed.empty()) continue;
    // Both sizes, and the stand-in with the key it stands in for.
    std::vector<std::string_view> left_out = {k.key, k.stands_in};
    for (const profile_key& other : profile_keys())
      if (other.group == k.group && k.group != profile_group::own) left_out.push_back(other.key);
    const outcome<lathe_profile> settled = settle_profile(sample_draft(left_out));
    ASSERT_FALSE(settled) << k.key;
    const std::string_view named = k.stands_in.empty() ? k.key : k.stands_in;
    EXPECT_EQ(settled.error().message, std::string(named) + ": missing: " + std::string(k.needed));
  }
}

}  // namespace
}  // namespace frontend
