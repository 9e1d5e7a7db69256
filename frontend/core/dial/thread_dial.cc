/*
 * Turns the text of a thread dial into wheels and marks, and writes a dial back as text. Reading
 * splits the text at blanks and places the fixed words by counting from the end, so the number of
 * wheels can vary. Those words are checked before the numbers, and the first fault ends the
 * reading with an input status. The writer uses words the reader accepts, so a change to the
 * wording on one side must be matched on the other.
 */
#include "frontend/core/dial/thread_dial.h"

#include <algorithm>
#include <charconv>

namespace frontend {
namespace {

constexpr std::string_view kExample = "not a dial such as 16 teeth 8 marks";

// The blank-separated words of `text`.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// `lower` must already be in lower case: only `word` is folded, and only its ASCII letters.
bool same_word(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c =
        word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// A whole number of digits alone, or nothing; a number past `most` is
// `most` + 1, which every check refuses.
std::optional<long> whole_number(std::string_view word, long most) {
  if (word.empty() ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  long v = 0;
  for (char c : word) {
    v = v * 10 + (c - '0');
    // Stopping here keeps a long run of digits from overflowing: with `most` at 1000, 99999 stops
    // once `v` is 9999 and returns 1001.
    if (v > most) return most + 1;
  }
  return v;
}

}  // namespace

outcome<thread_dial> read_thread_dial(std::string_view text) {
  const std::vector<std::string_view> words = words_of(text);
  // N [N ...] teeth D marks
  if (words.size() < 4) return status::input(std::string(kExample));
  // Three words are not wheels: "teeth", D and "marks". The five words of 40 42 teeth 8 marks thus
  // leave two wheels, and the size check above keeps this unsigned difference from wrapping.
  const std::size_t wheels = words.size() - 3;
  const std::string_view teeth_word = words[wheels], marks_word = words.back();
  if (!(same_word(teeth_word, "teeth") || (wheels == 1 && same_word(teeth_word, "tooth"))) ||
      !(same_word(marks_word, "marks") || same_word(marks_word, "mark")))
    return status::input(std::string(kExample));
  thread_dial d;
  for (std::size_t i = 0; i < wheels; ++i) {
    const std::optional<long> n = whole_number(words[i], kMaxDialTeeth);
    if (!n) return status::input(std::string(kExample));
    if (*n < 1 || *n > kMaxDialTeeth)
      return status::input("a wheel of " + std::string(words[i]) + " teeth: 1 to " +
                           std::to_string(kMaxDialTeeth));
    const int teeth = static_cast<int>(*n);
    // Compared as numbers, so 016 after 16 counts as a repeat too.
    if (std::find(d.wheels.begin(), d.wheels.end(), teeth) != d.wheels.end())
      return status::input("the wheel of " + std::to_string(teeth) + " teeth given twice");
    d.wheels.push_back(teeth);
  }
  if (d.wheels.size() > kMaxDialWheels)
    return status::input("more than " + std::to_string(kMaxDialWheels) + " wheels");
  const std::optional<long> marks = whole_number(words[words.size() - 2], kMaxDialMarks);
  if (!marks) return status::input(std::string(kExample));
  if (*marks < 1 || *marks > kMaxDialMarks)
    return status::input(std::string(words[words.size() - 2]) + " marks: 1 to " +
                         std::to_string(kMaxDialMarks));
  d.marks = static_cast<int>(*marks);
  return d;
}

std::string thread_dial_text(const thread_dial& d) {
  std::string s;
  for (int w : d.wheels) s += std::to_string(w) + " ";
  s += d.wheels.size() == 1 && d.wheels.front() == 1 ? "tooth " : "teeth ";
  s += std::to_string(d.marks) + (d.marks == 1 ? " mark" : " marks");
  return s;
}

}  // namespace frontend
