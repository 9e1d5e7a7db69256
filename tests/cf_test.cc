#include <gtest/gtest.h>

#include <string>

#include "tests/console_capture.h"
#include "valueio/valueio.h"

namespace {

using testing_support::fake_console;
using testing_support::run_captured;

struct cf_case {
  const char* text;
  int type;
};

// Classifies `text`; the type and what went to the console.
std::pair<int, std::string> classify(const char* text) {
  fake_console console;
  const int type = valueio::cf(console, text);
  return {type, console.out()};
}

TEST(Cf, ClassifiesEveryKind) {
  const cf_case cases[] = {
      {"%c", 0},  {"c", 0},  {"%s", 1},  {"s", 1},        {"%hd", 2}, {"hd", 2},
      {"%hu", 3}, {"%d", 4}, {"d", 4},   {"%i", 4},       {"%u", 5},  {"u", 5},
      {"%ld", 6}, {"ld", 6}, {"%lu", 7}, {"lu", 7},       {"%g", 8},  {"f", 8},
      {"%e", 8},  {"lf", 9}, {"le", 9},  {"%8.3lf\n", 9},
  };
  for (const auto& c : cases) {
    auto [type, out] = classify(c.text);
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(out, "") << c.text;
  }
}

// The letters count wherever they stand and however often; c and s win
// at once; the float letters outrank u, which outranks d and i.
TEST(Cf, LettersAnywhereAndTheirRanks) {
  const cf_case cases[] = {
      {"l", 1},      {"%lx", 1},  {"%hf", 6},      {"%hlf", 8},     {"%hld", 4},   {"%hlu", 5},
      {"%lc", 0},    {"%ls", 1},  {"%du", 5},      {"%ue", 8},      {"lf sec", 0}, {"%d days", 1},
      {"%d deg", 8}, {"%Lf", 9},  {"%LF", 9},      {"%G", 8},       {"%hhd", 2},   {"%lld", 6},
      {"L", 1},      {"%Lu", 7},  {"%E", 8},       {"%F", 8},       {"%hE", 6},    {"x c y", 0},
      {"%10i", 4},   {"\nlf", 9}, {"%5.2lf%%", 9}, {"Rate %lf", 9},
  };
  for (const auto& c : cases) {
    auto [type, out] = classify(c.text);
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(out, "") << c.text;
  }
}

TEST(Cf, TextsThatNameNoKindSayCfError) {
  const cf_case cases[] = {
      {"h", -3},   {"hl", -1}, {"", -1},   {"%x", -1}, {"%D", -1},
      {"%C", -1},  {"%S", -1}, {"%I", -1}, {"%U", -1}, {"%H", -1},
      {"%hx", -3}, {"%%", -1}, {"%a", -1}, {"%p", -1}, {"%hU", -3},
  };
  for (const auto& c : cases) {
    auto [type, out] = classify(c.text);
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(out, "cf ERROR\n") << c.text;
  }
}

TEST(Cf, EveryCallOnTheSameTextGivesTheSame) {
  fake_console console;
  EXPECT_EQ(valueio::cf(console, "h"), -3);
  EXPECT_EQ(valueio::cf(console, "h"), -3);
  EXPECT_EQ(console.out(), "cf ERROR\ncf ERROR\n");
}

// On standard output the line is there before cf returns, and each call
// gives the same again.
TEST(Cf, WritesItsLineOnStandardOutputAtOnce) {
  auto run = run_captured("", std::string(2, '\0'), [](char* block) {
    block[0] = static_cast<char>(valueio::cf("h"));
    block[1] = static_cast<char>(valueio::cf("%d"));
  });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.block, std::string("\xfd\x04", 2));
  EXPECT_EQ(run.out, "cf ERROR\n");
}

}  // namespace
