#include "platform/console.h"

#include <cstdio>

namespace platform {

void console_write(std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool read_line(std::string& line) {
  line.clear();
  std::fflush(stdout);
  bool any = false;
  int c;
  while ((c = std::getc(stdin)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace platform
