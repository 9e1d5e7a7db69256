// The lathes the benchmarks run on: the profiles of examples/profiles/,
// read as the program reads a --profile file, so that a benchmark measures
// a lathe a user can have and no copy of its numbers drifts from the
// example's.
#ifndef TOOTHSET_BENCH_EXAMPLE_LATHE_H_
#define TOOTHSET_BENCH_EXAMPLE_LATHE_H_

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "frontend/commands/list_file.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/threads/pitch.h"

namespace bench_support {

/// A lathe of examples/profiles/: its profile, and its leadscrew when the profile
/// names one.
struct example_lathe {
  frontend::lathe_profile profile;
  std::optional<frontend::pitch> leadscrew;
};

/// The lathe of examples/profiles/`file` ("bench-lathe.profile"), with the header
/// lines `more` read after the file's own ("axle-gear: 56\n"). A file that
/// cannot be read or gives no profile ends the benchmark with the reason.
inline example_lathe read_example_lathe(const std::string& file, std::string_view more = "") {
  const std::string path = std::string(TOOTHSET_SOURCE_DIR) + "/examples/profiles/" + file;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || !text) {
    std::fprintf(stderr, "cannot read the profile %s\n", path.c_str());
    std::exit(1);
  }
  frontend::gear_file_rules headers;
  headers.headers_only = true;
  const frontend::list_file_reading read =
      frontend::parse_list_file(text.str() + std::string(more), path, headers);
  if (!read.file) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), read.file.error().message.c_str());
    std::exit(1);
  }
  const frontend::outcome<frontend::lathe_profile> settled =
      frontend::settle_profile(read.file->profile);
  if (!settled) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), settled.error().message.c_str());
    std::exit(1);
  }
  return {*settled, read.file->list.leadscrew};
}

}  // namespace bench_support

#endif  // TOOTHSET_BENCH_EXAMPLE_LATHE_H_
