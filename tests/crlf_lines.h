// Result lines as a search hands them on, each ending in CR LF, back to
// lines that end in LF, for comparing with texts written plainly.
#ifndef TOOTHSET_TESTS_CRLF_LINES_H_
#define TOOTHSET_TESTS_CRLF_LINES_H_

#include <string>
#include <string_view>

namespace testing_support {

/// `lines` with every CR LF as LF; false in `*ok` when a line does not end
/// in CR LF or a CR stands elsewhere.
inline std::string lf_lines(std::string_view lines, bool* ok) {
  std::string out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const char c = lines[i];
    if (c == '\r') {
      if (i + 1 >= lines.size() || lines[i + 1] != '\n') *ok = false;
      continue;
    }
    if (c == '\n' && (i == 0 || lines[i - 1] != '\r')) *ok = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_CRLF_LINES_H_
