// The rooms of the tree and which rooms each may include from: a check that
// fails when an include runs against the layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/layering_rooms.h"

namespace testing_support {

// Each room and the rooms below it that it may use; a room always uses
// itself. main.cc stands above both programs.
const std::map<std::string, std::set<std::string>>& layering_rooms() {
  static const std::map<std::string, std::set<std::string>> rooms = {
      {"util", {}},
      {"platform", {"util"}},
      {"valueio", {"platform", "util"}},
      {"common", {"util"}},
      {"classic", {"common", "valueio", "platform", "util"}},
      // The core's rooms, from the ground up: exact quantities and the
      // shared types; threads and targets; the split search and ranking;
      // the lathe's geometry; the quick-change gearbox; the stock of gears (the gear list, buying).
      {"frontend/core", {"common", "util"}},
      {"frontend/core/threads", {"frontend/core", "common", "util"}},
      {"frontend/core/split", {"frontend/core/threads", "frontend/core", "common", "util"}},
      // The thread dial's rule, beside the split search: threads below it.
      {"frontend/core/dial", {"frontend/core/threads", "frontend/core", "common", "util"}},
      // The lathe's geometry beside the split search too.
      {"frontend/core/lathe",
       {"frontend/core/dial", "frontend/core/threads", "frontend/core", "common", "util"}},
      {"frontend/core/gearbox",
       {"frontend/core/lathe", "frontend/core/dial", "frontend/core/split", "frontend/core/threads",
        "frontend/core", "common", "util"}},
      {"frontend/core/stock",
       {"frontend/core/gearbox", "frontend/core/lathe", "frontend/core/dial", "frontend/core/split",
        "frontend/core/threads", "frontend/core", "common", "util"}},
      {"frontend/commands",
       {"frontend/core/stock", "frontend/core/gearbox", "frontend/core/lathe", "frontend/core/dial",
        "frontend/core/split", "frontend/core/threads", "frontend/core", "common", "util"}},
      {"frontend/render",
       {"frontend/commands", "frontend/core/stock", "frontend/core/gearbox", "frontend/core/lathe",
        "frontend/core/dial", "frontend/core/split", "frontend/core/threads", "frontend/core",
        "common", "util"}},
      {"frontend/cli",
       {"frontend/render", "frontend/commands", "frontend/core/stock", "frontend/core/gearbox",
        "frontend/core/lathe", "frontend/core/dial", "frontend/core/split", "frontend/core/threads",
        "frontend/core", "common", "platform", "util"}},
      // The web page: the command line run on files in memory.
      {"web",
       {"frontend/cli", "frontend/render", "frontend/commands", "frontend/core/stock",
        "frontend/core/gearbox", "frontend/core/lathe", "frontend/core/dial", "frontend/core/split",
        "frontend/core/threads", "frontend/core", "common", "platform", "util"}},
      {"main.cc", {"classic", "frontend/cli", "platform"}},
  };
  return rooms;
}

}  // namespace testing_support

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>>& allowed() {
  return testing_support::layering_rooms();
}

// The room of a path relative to the root ("frontend/core/threads/pitch.h"), or ""
// for a path in no room.
std::string room_of(const std::string& path) {
  if (path == "main.cc") return path;
  std::string found;  // the longest room that holds the path
  for (const auto& [room, uses] : allowed())
    if (path.rfind(room + "/", 0) == 0 && room.size() > found.size()) found = room;
  return found;
}

// The project's own includes of a file: "x/y.h" of #include "x/y.h".
std::vector<std::string> includes_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> found;
  std::string line;
  while (std::getline(in, line)) {
    const std::string head = "#include \"";
    if (line.rfind(head, 0) != 0) continue;
    found.push_back(line.substr(head.size(), line.find('"', head.size()) - head.size()));
  }
  return found;
}

TEST(Layering, EveryIncludePointsDownTheRooms) {
  const fs::path root = TOOTHSET_SOURCE_DIR;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(entry.path(), root).generic_string();
    if (rel.rfind("build", 0) == 0 || rel.rfind(".git", 0) == 0) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cc" && ext != ".h") continue;
    const std::string room = room_of(rel);
    if (room.empty()) continue;  // tests, benchmarks, fuzzers, examples use anything
    ++files;
    for (const std::string& inc : includes_of(entry.path())) {
      const std::string to = room_of(inc);
      ASSERT_FALSE(to.empty()) << rel << " includes \"" << inc << "\", which is in no room";
      if (to == room) continue;
      EXPECT_TRUE(allowed().at(room).count(to))
          << rel << " (" << room << ") includes \"" << inc << "\" (" << to << ")";
    }
  }
  EXPECT_GT(files, 0) << "no source found under " << root;
}

}  // namespace
