// Text files as the program's files are kept: lines end in CR LF on
// writing; on reading CR LF and LF both end a line and Ctrl-Z ends the file.
#ifndef TOOTHSET_PLATFORM_TEXT_FILE_H_
#define TOOTHSET_PLATFORM_TEXT_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace platform {

/// Reads a text file in pieces, the way fgets reads a text stream: a CR
/// directly before an LF is dropped (a CR anywhere else is kept), and a
/// Ctrl-Z (26) ends the file. A read failure ends the file too.
class text_reader {
 public:
  explicit text_reader(input_file& file) : file_(file) {}

  /// Reads the next piece into `buf`: a whole line with its LF, or, for a
  /// line longer than `capacity` - 1 characters, its next `capacity` - 1
  /// characters. The piece is NUL-terminated; it may hold NUL bytes of its
  /// own, and `*length` (when given) tells its true length. Returns false,
  /// with nothing stored, at the end of the file. `capacity` must be at
  /// least 2.
  bool read_piece(char* buf, size_t capacity, size_t* length = nullptr);

  /// True when the end came from a read failure rather than the file's end.
  bool failed() const { return failed_; }

 private:
  int next_char();  // the next character after CR LF folding; -1 at the end
  int next_byte();  // the next raw byte; -1 at the end
  int peek_byte();

  input_file& file_;
  char buf_[65536];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool eof_ = false;
  bool failed_ = false;
};

/// Writes text to a file through a buffer, each "\n" as CR LF. Every write
/// but the last, at the close, is a whole number of blocks of kBlock bytes
/// from where the writer began: a file system keeps a file written so in
/// large pieces, which are quicker to write and to free than the small ones
/// that writes across block edges leave.
class text_writer {
 public:
  static constexpr size_t kBlock = size_t{1} << 16;

  /// Takes its buffer at once, so that writing needs no memory later.
  explicit text_writer(output_file& file) : file_(file) { buf_.reserve(kBlock + 2); }
  ~text_writer() = default;

  /// Adds `text`. Returns false once any write has failed; nothing is
  /// written after a failure.
  bool write(std::string_view text);
  /// Adds `bytes` as they are: text whose lines already end in CR LF. A
  /// long piece goes to the file without being copied, but for what lies
  /// beyond its last block edge. Returns false once any write has failed.
  bool write_crlf(std::string_view bytes);
  /// Flushes and closes the file. Returns true only when every write and
  /// the close succeeded.
  bool close();
  /// True once a write or the close has failed.
  bool failed() const { return failed_; }

 private:
  bool spill();
  bool spill_block();

  output_file& file_;
  std::string buf_;
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_TEXT_FILE_H_
