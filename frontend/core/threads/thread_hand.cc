/*
 * Recognises a trailing hand mark from the last three characters of the trimmed text, and hands
 * back the untouched input whenever the mark is not there.
 */
#include "frontend/core/threads/thread_hand.h"

#include "util/text.h"

namespace frontend {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

handed_text split_hand(std::string_view text) {
  const std::string_view t = util::trim(text);
  if (t.size() < 3) return {text, false};
  const char l = t[t.size() - 2], h = t[t.size() - 1];
  const char before = t[t.size() - 3];
  const bool lh = (l == 'L' || l == 'l') && (h == 'H' || h == 'h');
  if (!lh || !(blank(before) || before == '-')) return {text, false};
  const std::string_view rest = util::trim(t.substr(0, t.size() - 3));
  // A bare "-LH" names no thread, so it stays whole.
  if (rest.empty()) return {text, false};
  return {rest, true};
}

}  // namespace frontend
