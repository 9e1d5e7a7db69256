// Fuzzes the front end's inputs: the command line, the gear list and a
// profile file come from the fuzzer (the arguments separated by NUL bytes,
// then a 0x01 byte, then the gear list, then a 0x02 byte and the profile
// file, served under any name but the gear list's; without a 0x02 no other
// file is there, and a --profile name is a shipped one or none), the split
// search is a fake that hands back one train, and the search for a gear to
// buy a fake that names the first candidate.
// Checked: the exit status is one of the documented ones (3 from fit, a
// train that does not fit), standard output
// is written only on success, every message line ends, and every number
// that reads as exact is the reduced fraction its double is rounded from.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/limits.h"
#include "frontend/cli/front_end.h"
#include "frontend/core/quantity.h"
#include "platform/memory_disk.h"

namespace {

// The profile file stands under every name but the gear list's.
class fuzz_disk : public platform::memory_disk {
 public:
  fuzz_disk(const std::string& gears, const std::optional<std::string>& profile)
      : profile_(profile) {
    files["TOOTHSET.DAT"] = gears;
  }
  std::unique_ptr<platform::input_file> open_for_reading(const char* name) override {
    if (profile_ && !files.count(name)) files[name] = *profile_;
    return memory_disk::open_for_reading(name);
  }

 private:
  const std::optional<std::string>& profile_;
};

void check_number(const std::string& text) {
  const frontend::number_reading r = frontend::read_number(text);
  if (r.error != frontend::number_error::none) return;
  if (!(r.value.value > 0) || !std::isfinite(r.value.value)) __builtin_trap();
  if (r.value.exact) {
    const frontend::fraction f = r.value.exact_value;
    frontend::fraction_term a = f.num, b = f.den;
    while (b != 0) a = std::exchange(b, a % b);
    if (f.den == 0 || a != 1) __builtin_trap();
    if (frontend::to_double(f) != r.value.value) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\x01');
  const std::string line = bytes.substr(0, split);
  const std::string files = split == std::string::npos ? "" : bytes.substr(split + 1);
  const size_t profile_at = files.find('\x02');
  const std::string file = files.substr(0, profile_at);
  std::optional<std::string> profile;
  if (profile_at != std::string::npos) profile = files.substr(profile_at + 1);
  std::vector<std::string> args;
  size_t start = 0;
  for (;;) {
    const size_t nul = line.find('\0', start);
    args.push_back(line.substr(start, nul == std::string::npos ? nul : nul - start));
    if (nul == std::string::npos) break;
    start = nul + 1;
  }
  if (args.size() > 32) return 0;
  for (const std::string& a : args) check_number(a);

  fuzz_disk disk(file, profile);
  std::string out, err;
  frontend::front_end_env env{
      disk,
      [&out](std::string_view text, std::string&) {
        out += text;
        return true;
      },
      [&err](std::string_view text) { err += text; },
      {},
      nullptr,
      [] { return std::string("2026-01-02"); },
  };
  frontend::train t;
  t.drivers = {40};
  t.driven = {127};
  t.ratio = 40.0 / 127.0;
  t.error_percent = 1.0;
  env.search.find = [&t](const std::vector<int>&, const frontend::target_ratio& target,
                         const frontend::split_query& q, const frontend::progress_fn&,
                         const frontend::split_rules&) {
    // The teeth may be none: a gear cover can leave out every gear.
    if (!(target.value > 0) || q.best < 1 || q.max_pairs < 1 || q.max_pairs > 10) __builtin_trap();
    return frontend::split_result{{t}, false};
  };
  env.search.pick = [&t](const std::vector<int>&, const frontend::target_ratio& target, int pairs,
                         double accuracy, const frontend::progress_fn&,
                         const frontend::split_rules&) {
    if (!(target.value > 0) || pairs < 1 || pairs > 10 || !(accuracy >= 0)) __builtin_trap();
    frontend::chart_pick p;
    p.pick = t;
    return p;
  };
  env.search.buy = [](const frontend::buy_query& q, const frontend::rules_for_list&,
                      const frontend::progress_fn&) {
    if (q.targets.empty() || q.from < 1 || q.from > q.to || q.to > common::kMaxTeeth ||
        (q.count != 1 && q.count != 2) || q.best < 1)
      __builtin_trap();
    frontend::buy_result r;
    r.base.resize(q.targets.size());
    frontend::buy_candidate c;
    c.teeth.assign(static_cast<size_t>(q.count), q.from);
    c.within = 1;
    c.gained = {q.targets.size() - 1};
    r.ranked.push_back(c);
    return r;
  };
  if (args.empty() || args[0].empty()) args.insert(args.begin(), "find");
  const int status = frontend::run_front_end(args, env);
  if (status < 0 || status > 3) __builtin_trap();
  if (status != 0 && status != 3 && !out.empty()) __builtin_trap();
  if (!err.empty() && err.back() != '\n') __builtin_trap();
  return 0;
}
