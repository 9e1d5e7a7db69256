/*
 * Drives text_reader and text_writer over an in-memory disk whose read sizes, capacity and
 * failures each test sets. On the reading side, bytes placed in the disk's file come back through
 * read_piece as NUL-terminated pieces, with CR LF turned into LF. On the writing side, text gains
 * a CR before each LF while CR LF bytes pass through unchanged, and both share one buffer. Output
 * is therefore complete only after close, so tests compare the final file contents after calling
 * it.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fake_disk.h"

namespace platform {
namespace {

using testing_support::fake_disk;

// Collects pieces until read_piece returns false. That result covers both a normal end and a
// failed read, so failed() is consulted afterwards to tell them apart. The SIZE_MAX default puts
// the failure point beyond any test data.
std::vector<std::string> pieces_of(const std::string& data, size_t capacity, size_t chunk,
                                   size_t fail_after = SIZE_MAX, bool* failed = nullptr) {
  fake_disk disk;
  disk.files["f"] = data;
  disk.read_chunk = chunk;
  disk.fail_read_after = fail_after;
  auto file = disk.open_for_reading("f");
  text_reader reader(*file);
  std::vector<std::string> pieces;
  std::vector<char> buf(capacity);
  size_t length = 0;
  while (reader.read_piece(buf.data(), capacity, &length)) {
    // The terminator needs a slot of its own, so length can be at most capacity - 1.
    EXPECT_EQ(buf[length], '\0');
    // Built from the length, not the terminator, so NUL bytes inside a piece survive.
    pieces.emplace_back(buf.data(), length);
  }
  if (failed) *failed = reader.failed();
  return pieces;
}

TEST(TextReader, SplitsIntoPieces) {
  struct {
    const char* name;
    // Literals are split after \x1a because a hex escape swallows following hex digits, and a, b,
    // e and f all qualify.
    std::string data;
    // Includes the terminator: capacity 4 leaves three characters, so "abcdefg\n" arrives as
    // "abc", "def", "g\n".
    size_t capacity;
    std::vector<std::string> pieces;
  } cases[] = {
      {"LF lines", "ab\ncd\n", 81, {"ab\n", "cd\n"}},
      {"CR LF becomes LF", "ab\r\ncd\r\n", 81, {"ab\n", "cd\n"}},
      {"lone CR kept", "a\rb\n\r", 81, {"a\rb\n", "\r"}},
      {"CR CR LF keeps the first", "a\r\r\n", 81, {"a\r\n"}},
      {"last line unended", "ab\ncd", 81, {"ab\n", "cd"}},
      {"Ctrl-Z ends the file",
       "ab\ncd\x1a"
       "ef\n",
       81,
       {"ab\n", "cd"}},
      {"Ctrl-Z first",
       "\x1a"
       "ab\n",
       81,
       {}},
      {"long line in pieces", "abcdefg\n", 4, {"abc", "def", "g\n"}},
      {"exact fill leaves the line end", "abc\n", 4, {"abc", "\n"}},
      {"CR LF at a piece boundary is one LF", "abc\r\nd", 4, {"abc", "\n", "d"}},
      {"NUL bytes kept in the piece", std::string("a\0b\n", 4), 81, {std::string("a\0b\n", 4)}},
      {"empty", "", 81, {}},
  };
  for (const auto& c : cases) {
    // One-byte reads separate every CR from its LF, so the result must not depend on where a read
    // stops.
    for (size_t chunk : {size_t{1}, size_t{3}, size_t{65536}})
      EXPECT_EQ(pieces_of(c.data, c.capacity, chunk), c.pieces) << c.name << ", chunk " << chunk;
  }
}

TEST(TextReader, ReadFailureEndsTheFileAndIsReported) {
  bool failed = false;
  // Four bytes arrive before the failure, "ab\nc", so the unfinished "c" is still delivered as the
  // last piece.
  EXPECT_EQ(pieces_of("ab\ncd\nef\n", 81, 2, 4, &failed), (std::vector<std::string>{"ab\n", "c"}));
  EXPECT_TRUE(failed);
  EXPECT_EQ(pieces_of("ab\n", 81, 2, SIZE_MAX, &failed), (std::vector<std::string>{"ab\n"}));
  EXPECT_FALSE(failed);
}

TEST(TextWriter, WritesLineEndsAsCrLf) {
  fake_disk disk;
  auto file = disk.open_for_writing("out");
  text_writer writer(*file);
  EXPECT_TRUE(writer.write("a\nb"));
  EXPECT_TRUE(writer.write("\n\nc\r\n"));
  EXPECT_EQ(disk.files["out"], "");  // still buffered
  EXPECT_TRUE(writer.close());
  // A CR already in the text is kept and its LF still gains one, so "c\r\n" ends as "c\r\r\n".
  EXPECT_EQ(disk.files["out"], "a\r\nb\r\n\r\nc\r\r\n");
}

TEST(TextWriter, LargeOutputArrivesWhole) {
  fake_disk disk;
  auto file = disk.open_for_writing("out");
  text_writer writer(*file);
  std::string line(99, 'x');
  line += '\n';
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    ASSERT_TRUE(writer.write(line));
    expected += line.substr(0, 99) + "\r\n";
  }
  EXPECT_GT(disk.files["out"].size(), 0u);  // the buffer has spilled on the way
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(disk.files["out"], expected);
}

// Bytes already in CR LF form go out as they are, in order with the text
// around them, small pieces through the buffer and large ones directly.
TEST(TextWriter, CrLfBytesGoOutAsTheyAre) {
  fake_disk disk;
  auto file = disk.open_for_writing("out");
  text_writer writer(*file);
  const std::string big(200000, 'z');
  EXPECT_TRUE(writer.write("a\n"));
  EXPECT_TRUE(writer.write_crlf("b\r\nc\n"));
  EXPECT_EQ(disk.files["out"], "");  // still buffered
  // Eight bytes are waiting here: three from "a\r\n" and five from "b\r\nc\n". The division below
  // rounds 200008 down to a whole number of blocks; the remainder stays buffered until later
  // writes or close.
  EXPECT_TRUE(writer.write_crlf(big));
  // The buffer, then the large piece up to its last block edge.
  EXPECT_EQ(disk.files["out"].size(), (8 + big.size()) / text_writer::kBlock * text_writer::kBlock);
  EXPECT_TRUE(writer.write("d\n"));
  EXPECT_TRUE(writer.write_crlf(""));
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(disk.files["out"], "a\r\nb\r\nc\n" + big + "d\r\n");

  fake_disk full;
  full.write_capacity = 10;
  auto small = full.open_for_writing("out");
  text_writer failing(*small);
  EXPECT_FALSE(failing.write_crlf(big));
  EXPECT_TRUE(failing.failed());
  // One byte would fit in the buffer, but an earlier failure makes later calls fail too.
  EXPECT_FALSE(failing.write_crlf("x"));
  EXPECT_FALSE(failing.close());
}

// However text and CR LF bytes of any sizes come, every write but the last
// is a whole number of blocks, and the file holds them all in order.
TEST(TextWriter, WritesWholeBlocksButTheLast) {
  fake_disk disk;
  auto file = disk.open_for_writing("out");
  text_writer writer(*file);
  const size_t block = text_writer::kBlock;
  const struct {
    bool crlf;
    // Counts bytes before line-end conversion. A text piece takes size + 2 bytes on disk, so block
    // - 2 comes to exactly one block.
    size_t size;
  } pieces[] = {{false, 10},           {true, 65549},      {true, 65549},
                {false, 3 * block},    {true, block - 1},  {true, 1},
                {true, 2 * block},     {false, block - 2}, {true, 7},
                {true, 5 * block + 3}, {false, 99999},     {true, 0}};
  std::string expected;
  char fill = 'a';
  for (const auto& piece : pieces) {
    // A different letter for each piece makes lost or reordered data show up in the comparison.
    std::string text(piece.size, fill++);
    if (piece.crlf) {
      ASSERT_TRUE(writer.write_crlf(text));
      expected += text;
    } else {
      text += '\n';
      ASSERT_TRUE(writer.write(text));
      expected += text.substr(0, piece.size) + "\r\n";
    }
  }
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(disk.files["out"], expected);
  // Without any writes the loop below would check nothing and pass.
  ASSERT_FALSE(disk.write_sizes.empty());
  for (size_t i = 0; i + 1 < disk.write_sizes.size(); ++i)
    EXPECT_EQ(disk.write_sizes[i] % block, 0u) << "write " << i << " of " << disk.write_sizes[i];
}

TEST(TextWriter, FailuresAreStickyAndReported) {
  {
    fake_disk disk;
    disk.write_capacity = 10;
    auto file = disk.open_for_writing("out");
    text_writer writer(*file);
    std::string big(200000, 'y');
    EXPECT_FALSE(writer.write(big));  // spills, and the disk is full
    EXPECT_TRUE(writer.failed());
    EXPECT_FALSE(writer.write("more"));
    EXPECT_FALSE(writer.close());
  }
  {
    fake_disk disk;
    disk.write_capacity = 3;
    auto file = disk.open_for_writing("out");
    text_writer writer(*file);
    // True means only that the text was accepted; six bytes exceed the capacity of three, which
    // shows up at close.
    EXPECT_TRUE(writer.write("abcdef"));  // buffered: not known yet
    EXPECT_FALSE(writer.close());         // the final flush fails
  }
  {
    fake_disk disk;
    disk.fail_close = true;
    auto file = disk.open_for_writing("out");
    text_writer writer(*file);
    EXPECT_TRUE(writer.write("abc"));
    // The data has reached the file, yet close still reports the failure, so callers must check
    // its result.
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(disk.files["out"], "abc");
  }
}

}  // namespace
}  // namespace platform
