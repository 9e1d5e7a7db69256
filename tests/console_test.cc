#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/console_capture.h"
#include "tests/memory_line_source.h"

namespace {

using testing_support::run_captured;

struct line_case {
  const char* name;
  std::string input;
  std::size_t keep;
  std::vector<std::string> lines;  // every line read, up to the end of the input
};

void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

const line_case kLineCases[] = {
    {"Empty", "", 39, {}},
    {"OneEmptyLine", "\n", 39, {""}},
    {"LineFeeds", "a\nbc\n\n", 39, {"a", "bc", ""}},
    {"CrLf", "a\r\nb\r\n", 39, {"a", "b"}},
    {"LoneCrStays", "a\rb\n\r\r\n", 39, {"a\rb", "\r"}},
    {"LastLineWithoutLineEnd", "a\nlast", 39, {"a", "last"}},
    {"CrAtTheEndOfTheInputStays", "a\r", 39, {"a\r"}},
    {"NulBytesKept",
     std::string("a\0b\n\0\n", 6),
     39,
     {std::string("a\0b", 3), std::string(1, '\0')}},
    {"LongerThanKept", std::string(45, 'z') + "\nnext\n", 39, {std::string(39, 'z'), "next"}},
    {"ExactlyKept", std::string(39, 'z') + "\n", 39, {std::string(39, 'z')}},
    // A CR that ends the line is no part of it, whether or not it lies
    // within what is kept.
    {"CrLfJustWithin", std::string(38, 'z') + "\r\n", 39, {std::string(38, 'z')}},
    {"CrLfJustBeyond", std::string(39, 'z') + "\r\n", 39, {std::string(39, 'z')}},
    {"CrLfFarBeyond", std::string(50, 'z') + "\r\n", 39, {std::string(39, 'z')}},
    {"CrCrLf", std::string(37, 'z') + "\r\r\n", 39, {std::string(37, 'z') + "\r"}},
    {"KeepNothing", "abc\r\nd\n", 0, {"", ""}},
    {"LongLastLineWithoutLineEnd", std::string(100, 'y'), 39, {std::string(39, 'y')}},
};

class LineInput : public testing::TestWithParam<line_case> {};

TEST_P(LineInput, FromMemory) {
  const line_case& c = GetParam();
  testing_support::memory_line_source in(c.input);
  std::vector<std::string> lines;
  std::string line = "stale";
  while (in.read_line(line, c.keep)) lines.push_back(line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(in.consumed(), c.input.size());
}

// Standard input gives the very same lines.
TEST_P(LineInput, FromStandardInput) {
  const line_case& c = GetParam();
  auto run = run_captured(c.input, "", [&](char*) {
    std::string line;
    while (platform::read_line(line, c.keep)) {
      const std::string framed = "[" + line + "]";
      std::fwrite(framed.data(), 1, framed.size(), stdout);
    }
    std::fflush(stdout);
  });
  EXPECT_TRUE(run.ended);
  std::string expected;
  for (const std::string& l : c.lines) expected += "[" + l + "]";
  EXPECT_EQ(run.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Console, LineInput, testing::ValuesIn(kLineCases),
                         [](const auto& test) { return std::string(test.param.name); });

// However long a line, only what is kept takes memory.
TEST(LineInput, AnEndlessLineTakesNoMemory) {
  testing_support::memory_line_source in(std::string(8 << 20, '\0') + "\n7\n");
  std::string line;
  ASSERT_TRUE(in.read_line(line, 39));
  EXPECT_EQ(line, std::string(39, '\0'));
  EXPECT_LT(line.capacity(), 1024u);
  ASSERT_TRUE(in.read_line(line, 39));
  EXPECT_EQ(line, "7");

  auto run = run_captured(std::string(8 << 20, 'x'), std::string(sizeof(std::size_t), '\0'),
                          [](char* block) {
                            std::string l;
                            platform::read_line(l, 39);
                            const std::size_t capacity = l.capacity();
                            std::memcpy(block, &capacity, sizeof capacity);
                          });
  std::size_t capacity = 0;
  std::memcpy(&capacity, run.block.data(), sizeof capacity);
  EXPECT_LT(capacity, 1024u);
}

// What goes out is on standard output before the line is read, and before
// console_write returns.
TEST(ConsoleWrite, ShownAtOnce) {
  auto run = run_captured("answer\n", "", [](char*) {
    platform::console_write("prompt ? ");
    std::string line;
    platform::read_line(line, 39);
    platform::real_console console;
    console.write("[" + line + "]");
  });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, "prompt ? [answer]");
}

// A long text to a file (here standard output is one) goes out whole, in
// order after what stdio still held.
TEST(ConsoleWrite, LongTextToAFileArrivesWhole) {
  std::string text;
  for (int i = 0; i < 60000; ++i) text += std::to_string(i) + ",";
  auto run = run_captured("", "", [&](char*) {
    std::fputs("held by stdio|", stdout);
    platform::console_write(text);
    platform::console_write("|end");
  });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, "held by stdio|" + text + "|end");
}

}  // namespace
