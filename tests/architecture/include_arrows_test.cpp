// The include arrows of docs/architecture.md, checked over the source tree: the platform knows
// no game folder, each game folder includes only the folders its row allows, game headers
// include nothing of another game folder, platform/internal/ is the platform's own, each of the
// app's rooms includes only what its row allows, and only the viewer includes the window's
// libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// Folders each src/ folder may include besides its own (see docs/architecture.md).
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"platform", {}},
    {"game_common", {"platform"}},
    {"game_flow", {"platform", "game_common", "harvest", "machines", "stations"}},
    {"harvest", {"platform", "game_common", "game_flow"}},
    {"delivery", {"platform", "game_common", "game_flow", "harvest", "machines", "effects"}},
    {"machines", {"platform", "game_common", "game_flow", "harvest", "effects"}},
    {"stations", {"platform", "game_common", "game_flow", "harvest", "effects"}},
    {"effects", {"platform", "game_common", "game_flow"}},
    {"analytics", {"platform", "game_common"}},
};

struct Include {
  std::string file;    // relative to src/
  std::string folder;  // of the including file
  std::string target;  // folder of the included header
};

std::vector<Include> IncludesUnderSrc() {
  std::vector<Include> out;
  const fs::path src = fs::path(SC_SOURCE_DIR) / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"([^"/]+)/[^"]+")re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), src);
    if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // src/*.cpp
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, include)) {
        out.push_back({rel.generic_string(), rel.begin()->string(), m[1].str()});
      }
    }
  }
  return out;
}

TEST(IncludeArrows, EveryFolderIncludesOnlyWhatItsRowAllows) {
  std::vector<Include> includes = IncludesUnderSrc();
  ASSERT_FALSE(includes.empty()) << "no sources found under " << SC_SOURCE_DIR;
  for (const Include& inc : includes) {
    if (inc.target == inc.folder) continue;
    auto row = kAllowed.find(inc.folder);
    ASSERT_NE(row, kAllowed.end())
        << inc.file << ": folder " << inc.folder << " has no row in docs/architecture.md";
    EXPECT_TRUE(row->second.count(inc.target)) << inc.file << " includes " << inc.target << "/";
  }
}

TEST(IncludeArrows, GameHeadersIncludeNoOtherGameFolder) {
  for (const Include& inc : IncludesUnderSrc()) {
    if (inc.folder == "platform" || inc.file.size() < 2 ||
        inc.file.compare(inc.file.size() - 2, 2, ".h") != 0) {
      continue;
    }
    bool ok = inc.target == inc.folder || inc.target == "platform" || inc.target == "game_common";
    EXPECT_TRUE(ok) << inc.file << " includes " << inc.target << "/";
  }
}

struct QuotedInclude {
  std::string file;  // relative to the source root
  std::string path;  // as written between the quotes
  bool angled;       // <...>: a system or library header
};

// Every quoted include in the given top-level folders, wherever it sits on the line's path.
std::vector<QuotedInclude> QuotedIncludesUnder(const std::vector<std::string>& folders) {
  std::vector<QuotedInclude> out;
  const fs::path root = fs::path(SC_SOURCE_DIR);
  const std::regex include(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
  for (const std::string& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (std::regex_search(line, m, include)) {
          out.push_back(
              {fs::relative(entry.path(), root).generic_string(), m[2].str(), m[1].str() == "<"});
        }
      }
    }
  }
  return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// What only the platform's own sources may include sits in platform/internal/: a public
// platform header that pulled one in would hand it to every includer.
TEST(IncludeArrows, PlatformInternalsStayInsideThePlatform) {
  std::vector<QuotedInclude> includes =
      QuotedIncludesUnder({"src", "app", "tests", "bench", "fuzz"});
  ASSERT_FALSE(includes.empty()) << "no sources found under " << SC_SOURCE_DIR;
  int internal = 0;
  for (const QuotedInclude& inc : includes) {
    if (inc.path.find("platform/internal/") == std::string::npos) continue;
    ++internal;
    const fs::path file(inc.file);
    bool platformSource = file.parent_path() == "src/platform" && file.extension() == ".cpp";
    bool internalHeader = StartsWith(inc.file, "src/platform/internal/");
    EXPECT_TRUE(platformSource || internalHeader)
        << inc.file << " includes " << inc.path << ", which is internal to the platform";
  }
  EXPECT_GT(internal, 0) << "no include of platform/internal/ found: has the folder moved?";
}

// What each of the app's rooms may include besides the standard library and its own room (see
// docs/architecture.md): a folder, or a header at the top of src/. The command line (app/*.cpp)
// sits on top of all three and has no row.
const std::set<std::string> kGame = {"game_common", "game_flow", "harvest",
                                     "delivery",    "machines",  "stations",
                                     "effects",     "analytics", "game_types.h"};
const std::map<std::string, std::set<std::string>> kRoomAllowed = {
    {"run", {"platform"}},
    {"autopilot",
     [] {
       std::set<std::string> s = kGame;
       s.insert({"platform", "run"});
       return s;
     }()},
    {"viewer", {"platform", "run", "edit"}},
    {"edit", {"platform", "run"}},
};

// An include's folder as written ("harvest" for "harvest/crop.h"), or the header's own name
// when it has no folder.
std::string IncludedFolder(const std::string& path) {
  size_t slash = path.find('/');
  return slash == std::string::npos ? path : path.substr(0, slash);
}

TEST(IncludeArrows, EachAppRoomIncludesOnlyWhatItsRowAllows) {
  std::vector<QuotedInclude> includes = QuotedIncludesUnder({"app"});
  std::map<std::string, int> seen;  // includes checked, by room
  for (const QuotedInclude& inc : includes) {
    fs::path file(inc.file);
    auto part = std::next(file.begin());          // past app/
    if (std::next(part) == file.end()) continue;  // the command line, app/*.cpp
    std::string room = part->string();
    auto row = kRoomAllowed.find(room);
    ASSERT_NE(row, kRoomAllowed.end())
        << inc.file << ": app/" << room << "/ has no row in docs/architecture.md";
    if (inc.angled) continue;
    ++seen[room];
    std::string target = IncludedFolder(inc.path);
    bool besideIt =
        target == inc.path && fs::exists(fs::path(SC_SOURCE_DIR) / file.parent_path() / inc.path);
    EXPECT_TRUE(target == room || besideIt || row->second.count(target))
        << inc.file << " includes " << inc.path << ", which app/" << room << "/ may not";
  }
  for (const auto& [room, allowed] : kRoomAllowed) {
    EXPECT_GT(seen[room], 0) << "no include found in app/" << room << "/: has the room moved?";
  }
}

// The window's libraries (SDL2, OpenGL, Dear ImGui) stay in the viewer: everything else builds
// and runs without a display.
TEST(IncludeArrows, OnlyTheViewerIncludesTheWindowsLibraries) {
  const std::regex window(R"re(^(SDL2?/|SDL[._]|GL/|GLES|glad|imgui|backends/imgui))re");
  std::vector<QuotedInclude> includes =
      QuotedIncludesUnder({"src", "app", "tests", "bench", "fuzz"});
  int inViewer = 0;
  for (const QuotedInclude& inc : includes) {
    if (!std::regex_search(inc.path, window)) continue;
    if (StartsWith(inc.file, "app/viewer/")) {
      ++inViewer;
      continue;
    }
    ADD_FAILURE() << inc.file << " includes " << inc.path << ", a window library's header";
  }
  EXPECT_GT(inViewer, 0) << "no window library header found in app/viewer/: has it moved?";
}

}  // namespace
}  // namespace sc::test
