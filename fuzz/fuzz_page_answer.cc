// Fuzzes the web page's entry as a whole: the address's fragment from the
// fuzzer, read into a job, run through the front end with the page's
// shipped gear lists, and answered as JSON; the split search is a fake
// that hands back one train, and the search for a gear to buy a fake that
// names the first candidate, so that no input runs long.
// Checked: the answer is one well-formed JSON object; a setup read back
// from the fragment the page writes of it is the same setup; every
// message line ends.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "common/limits.h"
#include "web/page_answer.h"
#include "web/page_setup.h"

namespace {

// A strict reader of one JSON value, enough to tell whether the page's
// JSON.parse would take it.
class json_check {
 public:
  explicit json_check(std::string_view s) : s_(s) {}
  bool whole_object() {
    if (!object()) return false;
    return at_ == s_.size();
  }

 private:
  bool value() {
    if (at_ >= s_.size() || ++depth_ > 64) return false;
    bool ok = false;
    switch (s_[at_]) {
      case '{':
        ok = object();
        break;
      case '[':
        ok = array();
        break;
      case '"':
        ok = string();
        break;
      case 't':
        ok = word("true");
        break;
      case 'f':
        ok = word("false");
        break;
      case 'n':
        ok = word("null");
        break;
      default:
        ok = number();
    }
    --depth_;
    return ok;
  }
  bool object() {
    if (!take('{')) return false;
    if (take('}')) return true;
    do {
      if (!string() || !take(':') || !value()) return false;
    } while (take(','));
    return take('}');
  }
  bool array() {
    if (!take('[')) return false;
    if (take(']')) return true;
    do {
      if (!value()) return false;
    } while (take(','));
    return take(']');
  }
  bool string() {
    if (!take('"')) return false;
    while (at_ < s_.size() && s_[at_] != '"') {
      const auto c = static_cast<unsigned char>(s_[at_]);
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++at_ >= s_.size()) return false;
        if (s_[at_] == 'u') {
          if (at_ + 4 >= s_.size()) return false;
          for (int i = 1; i <= 4; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s_[at_ + i]))) return false;
          at_ += 4;
        } else if (std::string_view("\"\\/bfnrt").find(s_[at_]) == std::string_view::npos) {
          return false;
        }
      }
      ++at_;
    }
    return take('"');
  }
  bool number() {
    const std::size_t from = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
    return at_ > from && std::isdigit(static_cast<unsigned char>(s_[at_ - 1]));
  }
  bool word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  bool take(char c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string_view s_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The page's shipped gear lists.
const std::map<std::string, std::string>& bundle() {
  static const std::map<std::string, std::string> files = {
      {"mini-lathe.gears", file_text(TOOTHSET_SOURCE_DIR "/examples/mini-lathe.gears")},
      {"TOOTHSET.DAT", file_text(TOOTHSET_SOURCE_DIR "/examples/TOOTHSET.DAT")},
  };
  return files;
}

frontend::search_functions fake_search() {
  frontend::train t;
  t.drivers = {40};
  t.driven = {127};
  t.ratio = 40.0 / 127.0;
  t.error_percent = 1.0;
  frontend::search_functions s;
  s.find = [t](const std::vector<int>&, const frontend::target_ratio&, const frontend::split_query&,
               const frontend::progress_fn&, const frontend::split_rules&) {
    return frontend::split_result{{t}, false};
  };
  s.pick = [t](const std::vector<int>&, const frontend::target_ratio&, int, double,
               const frontend::progress_fn&, const frontend::split_rules&) {
    frontend::chart_pick p;
    p.pick = t;
    return p;
  };
  s.buy = [](const frontend::buy_query& q, const frontend::rules_for_list&,
             const frontend::progress_fn&) {
    frontend::buy_result r;
    r.base.resize(q.targets.size());
    frontend::buy_candidate c;
    c.teeth.assign(static_cast<size_t>(q.count), q.from);
    c.within = 1;
    if (!q.targets.empty()) c.gained = {q.targets.size() - 1};
    r.ranked.push_back(c);
    return r;
  };
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fragment(reinterpret_cast<const char*>(data), size);
  if (size > 4096) return 0;
  const web::page_setup setup = web::read_fragment(fragment);
  // What the page writes into the address reads back as the same setup.
  web::page_setup kept;
  for (const auto& [key, value] : setup)
    if (!value.empty()) kept[key] = value;
  if (web::read_fragment(web::fragment_of(setup)) != kept) __builtin_trap();
  static const frontend::search_functions search = fake_search();
  const std::string answer = web::page_answer(fragment, bundle(), "2026-01-02", nullptr, search);
  if (!json_check(answer).whole_object()) __builtin_trap();
  const std::size_t message = answer.find("\"message\":\"");
  if (message != std::string::npos) {
    std::size_t end = message + 11;
    while (answer[end] != '"') end += answer[end] == '\\' ? 2 : 1;
    if (end < message + 17 || answer.compare(end - 6, 6, "\\u000a") != 0) __builtin_trap();
  }
  return 0;
}
