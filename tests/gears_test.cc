/*
 * Runs the classic reader over texts put on a fake disk as TOOTHSET.DAT and checks the status, the
 * tooth counts and the message it gives. load copies the filled part of the fixed gear array into
 * a vector, and teeth_of builds on it for files that must be accepted. This reader is forgiving: a
 * data line without a leading number is stored as a gear of 0, and only too many gears, a count
 * out of range or a file that cannot be opened is reported. Its line rules work on pieces of at
 * most 80 characters, which several inputs are measured to hit exactly.
 */
#include "classic/gears.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fake_disk.h"
#include "tests/program_texts.h"

namespace classic {
namespace {

using testing_support::fake_disk;

struct load_result {
  read_status status;
  std::vector<int> teeth;
  std::string message;
};

// The chunk size is open to the caller so that the same file can be delivered in different
// portions.
load_result load(const std::string& file, size_t read_chunk = 4096) {
  fake_disk disk;
  disk.read_chunk = read_chunk;
  disk.files["TOOTHSET.DAT"] = file;
  gear_list gears;
  load_result r;
  r.status = read_gears(disk, gears, r.message);
  // Only the first count entries of the array belong to the list, so the copy stops there.
  r.teeth.assign(gears.teeth, gears.teeth + gears.count);
  return r;
}

// For files that must be read without complaint. The checks are EXPECTs, so the teeth are returned
// even after a failure and the caller's comparison is reported as well.
std::vector<int> teeth_of(const std::string& file) {
  load_result r = load(file);
  EXPECT_EQ(r.status, read_status::ok);
  EXPECT_EQ(r.message, "");
  return r.teeth;
}

const char kWorkedGearFile[] =
    "Change gears at hand\n"
    "ENDOFDATA before the start has no effect\n"
    "STARTOFDATA\n"
    "; teeth   remark\n"
    "20\n"
    "   25\n"
    "30, spare\n"
    "40 ; new\n"
    "45 teeth\n"
    ",50\n"
    "127.9\n"
    "abc\n"
    "\n"
    "ENDOFDATA\n"
    "60\n";

// "abc" becomes the 0 at the front, "127.9" loses its fraction and ",50" gives 50, while the
// comment and the blank line store nothing. The 60 after ENDOFDATA is not read.
TEST(ReadGears, WorkedExample) {
  EXPECT_EQ(teeth_of(kWorkedGearFile), (std::vector<int>{0, 20, 25, 30, 40, 45, 50, 127}));
}

TEST(ReadGears, LineEndsAndChunkingDoNotMatter) {
  std::string lf = kWorkedGearFile;
  std::string crlf;
  // Puts a CR before each LF. With a chunk of 1 the two always arrive in separate reads, so the
  // reader must join them across reads; 4096 takes the whole file at once.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string unended = lf.substr(0, lf.size() - 1);
  const std::vector<int> expected{0, 20, 25, 30, 40, 45, 50, 127};
  for (const std::string& file : {lf, crlf, unended}) {
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{7}, size_t{4096}}) {
      load_result r = load(file, chunk);
      EXPECT_EQ(r.status, read_status::ok);
      EXPECT_EQ(r.teeth, expected) << "chunk " << chunk;
    }
  }
}

// The number is the longest valid start of the first field, cut towards zero: "-12.9" gives -12. E
// and D both mark an exponent, so "2D1" is 20, but an exponent without digits is ignored, as in
// "12e-x". The range is judged after the cut, so "32767.99" still fits. A semicolon that follows
// other text or a comma only separates fields; it does not make the line a comment.
TEST(ReadGears, FirstFieldGivesTheToothCount) {
  struct {
    const char* line;
    int teeth;
  } cases[] = {
      {"55 60", 55},
      {"20,30", 20},
      {"20\t30", 20},
      {"20;30", 20},
      {", 35", 35},
      {",;35", 35},
      {"+8", 8},
      {"-12.9", -12},
      {"1e2", 100},
      {"2D1", 20},
      {"5e", 5},
      {".5", 0},
      {"0x10", 0},
      {"teeth 40", 0},
      {"7.", 7},
      {"1E+1", 10},
      {"3d-1", 0},
      {"+", 0},
      {"-.", 0},
      {"\xb5"
       "20",
       0},
      {"32767", 32767},
      {"-32768", -32768},
      {"32767.99", 32767},
      {"-32768.9", -32768},
      {",", 0},
      {",;\t,", 0},
      {"1e+", 1},
      {"12e-x", 12},
      {"9 e1", 9},
  };
  for (const auto& c : cases) {
    std::string file = std::string("STARTOFDATA\n") + c.line + "\n";
    // One line gives exactly one gear, and a 0 is stored like any other count, so the expected
    // list is {0} and not an empty one.
    EXPECT_EQ(teeth_of(file), std::vector<int>{c.teeth}) << "line: " << c.line;
  }
}

// Markers are matched in upper case only, anywhere in a line, and before comments are recognised,
// so "; ENDOFDATA here" does end the data. The line with a marker stores no gear even if it holds
// a number. ENDOFDATA counts only after a start; a file without a start is read as an empty list,
// not as an error. The two texts with a NUL are given their length of 19, since the string would
// otherwise end at the NUL.
TEST(ReadGears, MarkersAndLineKinds) {
  struct {
    const char* name;
    std::string file;
    std::vector<int> teeth;
  } cases[] = {
      {"the four gears of the worked run", testing_support::kFourGears, {20, 30, 40, 60}},
      {"no start marker", "20\n30\nENDOFDATA\n", {}},
      {"empty file", "", {}},
      {"lower-case markers are no markers", "startofdata\nSTARTOFDATA\nendofdata\n20\n", {0, 20}},
      {"start marker inside a comment, first line", "; STARTOFDATA\n20\n", {20}},
      {"end marker inside a comment", "STARTOFDATA\n20\n; ENDOFDATA here\n30\n", {20}},
      {"start marker line with a number stores nothing", "40 STARTOFDATA\n20\n", {20}},
      {"gear line holding the end marker stores nothing",
       "STARTOFDATA\n20\n30 ENDOFDATA\n40\n",
       {20}},
      {"both markers on one line start the data", "STARTOFDATA ENDOFDATA\n20\n", {20}},
      {"second start marker passed over", "STARTOFDATA\n20\nSTARTOFDATA\n30\n", {20, 30}},
      {"no end marker runs to the end", "STARTOFDATA\n20\n\n;x\n30", {20, 30}},
      {"blank lines of white space", "STARTOFDATA\n \t\v\f\r\n20\n", {20}},
      {"marker found anywhere", "xxSTARTOFDATAyy\n20\n", {20}},
      {"comment only after trimming", "STARTOFDATA\n   ; 30\n20\n", {20}},
      {"equal counts kept, sorted", "STARTOFDATA\n40\n20\n35\n20\n", {20, 20, 35, 40}},
      {"negative and zero sort first", "STARTOFDATA\n30\n-5\n0\n", {-5, 0, 30}},
      {"Ctrl-Z ends the file",
       "STARTOFDATA\n20\n30\n40\n\x1a"
       "50\n60\n",
       {20, 30, 40}},
      {"a lone CR stays part of the line", "STARTOFDATA\n20\r30\n", {20}},
      {"a NUL ends the text of its piece",
       std::string("STARTOFDATA\n2\0"
                   "5\n30\n",
                   19),
       {2, 30}},
      {"a piece ending in NUL is blank",
       std::string("STARTOFDATA\n\0"
                   "25\n30\n",
                   19),
       {30}},
      {"piece of blanks, TAB, digits, CR", "STARTOFDATA\n  \t 20 \r\n", {20}},
  };
  for (const auto& c : cases) EXPECT_EQ(teeth_of(c.file), c.teeth) << c.name;
}

// Every piece is judged as if it were a line of its own, and the line end takes up one of the 80
// characters. So 79 characters and their line end fill one piece, while 80 leave the line end over
// as a blank one.
TEST(ReadGears, LongLinesAreReadInPiecesOfEighty) {
  // 30 then 98 letters: 30 from the first 80 characters, 0 from the rest.
  std::string line = "30" + std::string(98, 'x');
  EXPECT_EQ(teeth_of("STARTOFDATA\n" + line + "\n"), (std::vector<int>{0, 30}));
  // Exactly 80 characters: the line end that follows is a blank piece.
  std::string eighty = "40" + std::string(78, 'y');
  EXPECT_EQ(teeth_of("STARTOFDATA\n" + eighty + "\n50\n"), (std::vector<int>{40, 50}));
  // 79 characters and CR LF: the CR LF counts as one character.
  std::string seventy_nine = "40" + std::string(77, 'y');
  EXPECT_EQ(teeth_of("STARTOFDATA\r\n" + seventy_nine + "\r\n50\r\n"), (std::vector<int>{40, 50}));
  // The rest of a long comment is classified on its own.
  std::string comment = ";" + std::string(79, 'c') + "25";
  // The semicolon and 79 letters fill the first piece, so "25" starts the second and becomes a
  // gear.
  EXPECT_EQ(teeth_of("STARTOFDATA\n" + comment + "\n"), (std::vector<int>{25}));
  std::string comment2 = ";" + std::string(79, 'c') + "; more";
  EXPECT_EQ(teeth_of("STARTOFDATA\n" + comment2 + "\n"), (std::vector<int>{}));
}

// Counts down from 1000, so the reader has to reverse the whole list; 200 lines end at 801.
std::string gear_lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::to_string(1000 - i) + "\n";
  return s;
}

// Lines that store nothing do not count towards the limit. The 21 in the first tail would be one
// gear too many, but it stands after ENDOFDATA.
TEST(ReadGears, TwoHundredGearsAreTheLimit) {
  for (const char* tail : {"ENDOFDATA\n21\n", "\n; done\n\n", ""}) {
    load_result r = load("STARTOFDATA\n" + gear_lines(200) + tail);
    ASSERT_EQ(r.status, read_status::ok);
    // ASSERT, because front and back of an empty vector are undefined.
    ASSERT_EQ(r.teeth.size(), 200u);
    EXPECT_EQ(r.teeth.front(), 801);
    EXPECT_EQ(r.teeth.back(), 1000);
  }
}

// The 201st gear refuses the file, even with a comment before it. The range message shows the
// whole trimmed line, not just the number, and "%s" must come through unchanged, so the line must
// not be used as a format string.
TEST(ReadGears, RefusedFilesSayWhy) {
  const std::string kTooMany = "More than maximum (200) change gears in data file";
  const std::string kRange = "Tooth count out of range in data file: ";
  struct {
    std::string file;
    read_status status;
    std::string message;
  } cases[] = {
      {"STARTOFDATA\n" + gear_lines(201), read_status::too_many, kTooMany},
      {"STARTOFDATA\n" + gear_lines(200) + "; end\n7\n", read_status::too_many, kTooMany},
      // A tooth count out of range is named by its trimmed line.
      {"STARTOFDATA\n20\n  32768 teeth \n30\n", read_status::out_of_range, kRange + "32768 teeth"},
      {"STARTOFDATA\n-32769\n", read_status::out_of_range, kRange + "-32769"},
      {"STARTOFDATA\n\t1e5\r\n", read_status::out_of_range, kRange + "1e5"},
      {"STARTOFDATA\n1e999 ; %s\n", read_status::out_of_range, kRange + "1e999 ; %s"},
      {"STARTOFDATA\n99999999999999999999\n", read_status::out_of_range,
       kRange + "99999999999999999999"},
  };
  for (const auto& c : cases) {
    load_result r = load(c.file);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
}

// The list is filled beforehand to show that a failed open changes neither the count nor the first
// entry. The old message, by contrast, is replaced.
TEST(ReadGears, MissingFileLeavesTheListAlone) {
  fake_disk disk;
  gear_list gears;
  gears.count = 1;
  gears.teeth[0] = 42;
  std::string message = "left from before";
  EXPECT_EQ(read_gears(disk, gears, message), read_status::cannot_open);
  EXPECT_EQ(message, "FAILED TO OPEN DATA FILE: TOOTHSET.DAT");
  EXPECT_EQ(gears.count, 1);
  EXPECT_EQ(gears.teeth[0], 42);
}

// The bytes read before the failure are used like a complete file: "3", the start of "30", becomes
// a gear of 3. Success also clears the old message.
TEST(ReadGears, ReadFailureEndsTheFileQuietly) {
  fake_disk disk;
  disk.files["TOOTHSET.DAT"] = "STARTOFDATA\n40\n20\n30\n50\n";
  disk.read_chunk = 1;
  disk.fail_read_after = 19;  // through "20\n" and the "3"
  gear_list gears;
  std::string message = "left from before";
  EXPECT_EQ(read_gears(disk, gears, message), read_status::ok);
  EXPECT_EQ(std::vector<int>(gears.teeth, gears.teeth + gears.count),
            (std::vector<int>{3, 20, 40}));
  EXPECT_EQ(message, "");
}

TEST(Trim, RemovesExactlyTheSixWhiteSpaceCharacters) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  \t 20 \r\n", "20"},
      {" \t  \t", ""},
      {"", ""},
      {"x", "x"},
      {"\v\fa b\f\v", "a b"},
      {"\xa0"
       "20\xa0",
       "\xa0"
       "20\xa0"},
      {"\x1c"
       "5",
       "\x1c"
       "5"},
  };
  for (const auto& c : cases) {
    // A copy gives trim a writable buffer. The bytes \xa0 and \x1c must stay, although some
    // notions of white space include them.
    std::string buf = c.in;
    EXPECT_STREQ(trim(buf.data()), c.out) << '"' << c.in << '"';
  }
}

// The list is sorted by exchanging neighbours: every gear moves, and both
// bytes of each tooth count move with it (300 and -5 differ in both).
TEST(ReadGears, SortingMovesWholeToothCounts) {
  EXPECT_EQ(teeth_of("STARTOFDATA\n300\n-5\n"), (std::vector<int>{-5, 300}));
  // 255 and 256 are 0x00FF and 0x0100, so an exchange that moved only one of the two bytes would
  // turn them into other numbers.
  EXPECT_EQ(teeth_of("STARTOFDATA\n32767\n256\n-1\n255\n-32768\n"),
            (std::vector<int>{-32768, -1, 255, 256, 32767}));
  std::string reversed = "STARTOFDATA\n";
  std::vector<int> ascending;
  // Strictly falling input needs the most exchanges, 19900 for 200 gears. The steps of 301 run
  // from 30000 down to -29899, which stays within the range and changes both bytes.
  for (int i = 0; i < 200; ++i) {
    reversed += std::to_string(30000 - 301 * i) + "\n";
    ascending.insert(ascending.begin(), 30000 - 301 * i);
  }
  EXPECT_EQ(teeth_of(reversed), ascending);
}

}  // namespace
}  // namespace classic
