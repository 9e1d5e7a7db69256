#include "frontend/core/threads/thread_hand.h"

namespace frontend {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

handed_text split_hand(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.size() < 3) return {text, false};
  const char l = t[t.size() - 2], h = t[t.size() - 1];
  const char before = t[t.size() - 3];
  const bool lh = (l == 'L' || l == 'l') && (h == 'H' || h == 'h');
  if (!lh || !(blank(before) || before == '-')) return {text, false};
  const std::string_view rest = trimmed(t.substr(0, t.size() - 3));
  if (rest.empty()) return {text, false};
  return {rest, true};
}

}  // namespace frontend
