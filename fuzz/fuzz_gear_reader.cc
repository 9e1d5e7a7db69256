// Fuzzes the gear list reader with arbitrary file contents, handed out in
// arbitrary read sizes and optionally cut short by a read failure. Every
// outcome is checked against a plain model of the file format written here
// from the format's rules: the same status, the same gears in the same
// order, the same message.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classic/gears.h"
#include "tests/fake_disk.h"

namespace {

struct outcome {
  classic::read_status status = classic::read_status::ok;
  std::vector<std::int16_t> teeth;
  std::string message;
};

// ---- The model -------------------------------------------------------------

bool white(char c) { return c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool separator(char c) { return c == ',' || c == '\t' || c == ';'; }

// The pieces of the file: lines of at most 80 characters (CR LF as LF), the
// file ending at a Ctrl-Z.
std::vector<std::string> model_pieces(const std::string& file) {
  std::string text;
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] == 26) break;
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    text += file[i];
  }
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece += c;
    if (c == '\n' || piece.size() == 80) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

std::string model_trim(std::string s) {
  s = s.substr(0, s.find('\0'));
  size_t b = 0, e = s.size();
  while (b < e && white(s[b])) ++b;
  while (e > b && white(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The number at the start of the first field, before it is cut.
double model_number(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && separator(line[i])) ++i;
  size_t end = i;
  while (end < line.size() && !separator(line[end])) ++end;
  std::string field = line.substr(i, end - i);
  size_t p = 0;
  while (p < field.size() && white(field[p])) ++p;
  std::string num;
  if (p < field.size() && (field[p] == '+' || field[p] == '-')) num += field[p++];
  size_t before = 0, after = 0;
  while (p < field.size() && digit(field[p])) num += field[p++], ++before;
  if (p < field.size() && field[p] == '.') {
    num += field[p++];
    while (p < field.size() && digit(field[p])) num += field[p++], ++after;
  }
  if (before + after == 0) return 0.0;
  if (p < field.size() && std::strchr("eEdD", field[p])) {
    size_t q = p + 1;
    std::string exp = "e";
    if (q < field.size() && (field[q] == '+' || field[q] == '-')) exp += field[q++];
    if (q < field.size() && digit(field[q])) {
      while (q < field.size() && digit(field[q])) exp += field[q++];
      num += exp;
    }
  }
  return std::strtod(num.c_str(), nullptr);
}

outcome model(const std::string& file) {
  outcome out;
  bool in_data = false;
  for (const std::string& raw : model_pieces(file)) {
    std::string piece = model_trim(raw);
    if (piece.find("STARTOFDATA") != std::string::npos) {
      in_data = true;
      continue;
    }
    if (!in_data) continue;
    if (piece.find("ENDOFDATA") != std::string::npos) break;
    if (piece.empty() || piece[0] == ';') continue;
    if (out.teeth.size() == 200) {
      out.status = classic::read_status::too_many;
      out.message = "More than maximum (200) change gears in data file";
      return out;
    }
    double t = std::trunc(model_number(piece));
    if (!(t >= -32768.0 && t <= 32767.0)) {
      out.status = classic::read_status::out_of_range;
      out.message = "Tooth count out of range in data file: " + piece;
      return out;
    }
    out.teeth.push_back(static_cast<std::int16_t>(t));
  }
  // Equal tooth counts are indistinguishable, so any sort gives the order.
  for (size_t i = 1; i < out.teeth.size(); ++i)
    for (size_t j = i; j > 0 && out.teeth[j - 1] > out.teeth[j]; --j)
      std::swap(out.teeth[j - 1], out.teeth[j]);
  return out;
}

outcome run_reader(const std::string& file, size_t chunk, size_t fail_at) {
  testing_support::fake_disk disk;
  disk.files[classic::kGearFileName] = file;
  disk.read_chunk = chunk;
  disk.fail_read_after = fail_at;
  classic::gear_list gears;
  outcome out;
  out.status = classic::read_gears(disk, gears, out.message);
  if (gears.count < 0 || gears.count > common::kMaxClassicGears) std::abort();
  out.teeth.assign(gears.teeth, gears.teeth + gears.count);
  return out;
}

void check_same(const outcome& got, const outcome& want) {
  if (got.status != want.status || got.message != want.message) std::abort();
  // On a refused file the list is unsorted and of no use; only the
  // message and the status count then.
  if (got.status == classic::read_status::ok && got.teeth != want.teeth) std::abort();
}

}  // namespace

// Input: one byte choosing the read size, one choosing where a read fails
// (0: never), then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t chunk = 1 + data[0] % 97;
  const size_t fail_code = data[1];
  std::string file(reinterpret_cast<const char*>(data + 2), size - 2);

  check_same(run_reader(file, SIZE_MAX, SIZE_MAX), model(file));
  check_same(run_reader(file, chunk, SIZE_MAX), model(file));
  if (fail_code != 0) {
    // A read failure ends the file where it happens.
    size_t fail_at = file.empty() ? 0 : (fail_code * 7919u) % (file.size() + 1);
    check_same(run_reader(file, chunk, fail_at), model(file.substr(0, fail_at)));
  }
  return 0;
}
