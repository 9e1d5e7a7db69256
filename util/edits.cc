#include "util/edits.h"

#include <algorithm>
#include <vector>

namespace util {
namespace {

// The edits that turn `a` into `b`: a letter put in, taken out or
// changed, or two letters side by side swapped.
std::size_t edits_between(std::string_view a, std::string_view b) {
  // rows[i][j]: the edits between the first i letters of a and the first j of b.
  std::vector<std::vector<std::size_t>> rows(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) rows[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) rows[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t e =
          std::min({rows[i - 1][j] + 1, rows[i][j - 1] + 1, rows[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        e = std::min(e, rows[i - 2][j - 2] + 1);
      rows[i][j] = e;
    }
  }
  return rows[a.size()][b.size()];
}

constexpr std::size_t kMostEdits = 2;

}  // namespace

std::optional<std::size_t> edits_to_name(std::string_view word, std::string_view name) {
  // Each edit changes the length by one at most.
  const std::size_t apart =
      word.size() > name.size() ? word.size() - name.size() : name.size() - word.size();
  if (apart > kMostEdits) return std::nullopt;
  const std::size_t e = edits_between(word, name);
  if (e > kMostEdits || 2 * e >= name.size()) return std::nullopt;
  return e;
}

}  // namespace util
