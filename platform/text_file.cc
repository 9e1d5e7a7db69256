#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

namespace platform {

int text_reader::peek_byte() {
  if (pos_ == len_) {
    if (eof_) return -1;
    long n = file_.read(buf_, sizeof buf_);
    if (n <= 0) {
      if (n < 0) failed_ = true;
      eof_ = true;
      return -1;
    }
    pos_ = 0;
    len_ = static_cast<size_t>(n);
  }
  return static_cast<unsigned char>(buf_[pos_]);
}

int text_reader::next_byte() {
  int c = peek_byte();
  if (c >= 0) ++pos_;
  return c;
}

int text_reader::next_char() {
  int c = next_byte();
  if (c == 26) {  // Ctrl-Z: nothing from here on is read
    eof_ = true;
    pos_ = len_;
    return -1;
  }
  if (c == '\r' && peek_byte() == '\n') return next_byte();
  return c;
}

bool text_reader::read_piece(char* buf, size_t capacity, size_t* length) {
  size_t n = 0;
  while (n + 1 < capacity) {
    int c = next_char();
    if (c < 0) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (n == 0) return false;
  buf[n] = '\0';
  if (length) *length = n;
  return true;
}

// Writes out all that the buffer holds (at the close).
bool text_writer::spill() {
  if (failed_) return false;
  if (!buf_.empty() && !file_.write(buf_.data(), buf_.size())) failed_ = true;
  buf_.clear();
  return !failed_;
}

// Writes out the buffer's first block, keeping what lies beyond it.
bool text_writer::spill_block() {
  if (failed_) return false;
  if (!file_.write(buf_.data(), kBlock)) failed_ = true;
  buf_.erase(0, kBlock);
  return !failed_;
}

bool text_writer::write(std::string_view text) {
  if (failed_ || closed_) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    // In pieces that keep within the block's room.
    const size_t piece = std::min(end - start, kBlock - std::min(buf_.size(), kBlock));
    buf_.append(text.data() + start, piece);
    start += piece;
    if (start == end && nl != std::string_view::npos) {
      buf_ += "\r\n";
      start = nl + 1;
    }
    if (buf_.size() >= kBlock && !spill_block()) return false;
  }
  return true;
}

bool text_writer::write_crlf(std::string_view bytes) {
  if (failed_ || closed_) return false;
  const size_t held = buf_.size();  // below kBlock
  if (held + bytes.size() < kBlock) {
    buf_.append(bytes);
    return true;
  }
  // The buffer and the whole blocks that follow it in one write, straight
  // from `bytes`; the rest waits in the buffer.
  const size_t direct = (held + bytes.size()) / kBlock * kBlock - held;
  if (!file_.write_two(buf_.data(), held, bytes.data(), direct)) failed_ = true;
  buf_.clear();
  if (failed_) return false;
  buf_.append(bytes.substr(direct));
  return true;
}

bool text_writer::close() {
  if (closed_) return !failed_;
  spill();
  closed_ = true;
  if (!file_.close()) failed_ = true;
  return !failed_;
}

}  // namespace platform
