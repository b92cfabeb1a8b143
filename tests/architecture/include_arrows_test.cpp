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

#include "architecture/doc_tables.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

const std::string kPage = std::string(SC_SOURCE_DIR) + "/docs/architecture.md";

// Folders each src/ folder may include besides its own, from the page's table of game folders;
// every game folder may include platform/ and game_common/, and the platform only itself.
std::map<std::string, std::set<std::string>> AllowedUnderSrc() {
  auto rows = ReadArrowTable(kPage, "Folder", 2);
  for (auto& [folder, allowed] : rows) allowed.insert({"platform", "game_common"});
  rows["platform"] = {};
  return rows;
}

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
  const auto allowed = AllowedUnderSrc();
  ASSERT_GT(allowed.size(), 8u) << "the table of game folders was not found in " << kPage;
  for (const Include& inc : includes) {
    if (inc.target == inc.folder) continue;
    auto row = allowed.find(inc.folder);
    ASSERT_NE(row, allowed.end()) << inc.file << ": folder " << inc.folder
                                  << " has no row in docs/architecture.md";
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

// What only the platform itself uses sits in platform/internal/: the platform's sources and
// headers include it (a public header may hold an internal type by value), and so do the
// platform's own tests; a game folder, the app, a bench or a fuzz target never does, so none
// comes to lean on the engine's insides.
TEST(IncludeArrows, PlatformInternalsStayInsideThePlatform) {
  std::vector<QuotedInclude> includes =
      QuotedIncludesUnder({"src", "app", "tests", "bench", "fuzz"});
  ASSERT_FALSE(includes.empty()) << "no sources found under " << SC_SOURCE_DIR;
  int internal = 0;
  for (const QuotedInclude& inc : includes) {
    if (inc.path.find("platform/internal/") == std::string::npos) continue;
    ++internal;
    bool platform = StartsWith(inc.file, "src/platform/");
    bool platformTest = StartsWith(inc.file, "tests/platform/");
    EXPECT_TRUE(platform || platformTest)
        << inc.file << " includes " << inc.path << ", which is internal to the platform";
  }
  EXPECT_GT(internal, 0) << "no include of platform/internal/ found: has the folder moved?";
}

// An include's folder as written ("harvest" for "harvest/crop.h"), or the header's own name
// when it has no folder.
std::string IncludedFolder(const std::string& path) {
  size_t slash = path.find('/');
  return slash == std::string::npos ? path : path.substr(0, slash);
}

// Each platform folder includes only the folders its rows allow: its headers what the headers'
// table lists, its sources that and what the sources' table adds.
TEST(IncludeArrows, EachPlatformFolderIncludesOnlyWhatItsRowsAllow) {
  const auto headers = ReadArrowTable(kPage, "Platform folder", 1);
  const auto more = ReadArrowTable(kPage, "Platform folder", 1, {}, 1);
  ASSERT_EQ(headers.size(), 8u) << "the table of platform folders was not found in " << kPage;
  ASSERT_EQ(more.size(), 8u) << "the table of what sources add was not found in " << kPage;
  std::vector<QuotedInclude> includes = QuotedIncludesUnder({"src"});
  int checked = 0;
  for (const QuotedInclude& inc : includes) {
    if (!StartsWith(inc.file, "src/platform/") || !StartsWith(inc.path, "platform/")) continue;
    fs::path file(inc.file);
    auto part = std::next(std::next(file.begin()));  // past src/platform/
    ASSERT_NE(std::next(part), file.end()) << inc.file << ": a platform file outside a folder";
    std::string folder = part->string();
    std::string target = IncludedFolder(inc.path.substr(std::string("platform/").size()));
    if (target == folder) continue;
    ++checked;
    auto row = headers.find(folder);
    ASSERT_NE(row, headers.end()) << "platform/" << folder << "/ has no row in " << kPage;
    bool ok = row->second.count(target) > 0;
    if (!ok && file.extension() == ".cpp") {
      auto extra = more.find(folder);
      ok = extra != more.end() && extra->second.count(target) > 0;
    }
    EXPECT_TRUE(ok) << inc.file << " includes " << inc.path << ", which platform/" << folder
                    << "/'s " << (file.extension() == ".cpp" ? "sources" : "headers") << " may not";
  }
  EXPECT_GT(checked, 0) << "no include between platform folders found";
}

// Every public platform header is there for someone outside the platform: one that only the
// platform includes belongs in platform/internal/.
TEST(IncludeArrows, EveryPublicPlatformHeaderIsUsedOutsideThePlatform) {
  std::vector<QuotedInclude> includes =
      QuotedIncludesUnder({"src", "app", "tests", "bench", "fuzz"});
  std::set<std::string> usedOutside;
  for (const QuotedInclude& inc : includes) {
    if (!StartsWith(inc.file, "src/platform/")) usedOutside.insert(inc.path);
  }
  const fs::path platform = fs::path(SC_SOURCE_DIR) / "src" / "platform";
  int headers = 0;
  for (const auto& entry : fs::recursive_directory_iterator(platform)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::string rel = "platform/" + fs::relative(entry.path(), platform).generic_string();
    if (StartsWith(rel, "platform/internal/")) continue;
    ++headers;
    EXPECT_TRUE(usedOutside.count(rel)) << rel << " is public but only the platform includes it";
  }
  EXPECT_GT(headers, 0) << "no public platform header found under " << platform;
}

// What each of the app's rooms may include besides the standard library and its own room, from
// the page's table of rooms: a folder, or a header at the top of src/ ("the game folders" are
// the rows of the game folders' table). The command line (app/*.cpp) sits on top of all three
// and is not checked.
std::map<std::string, std::set<std::string>> RoomsAllowed() {
  std::set<std::string> game;
  for (const auto& [folder, allowed] : ReadArrowTable(kPage, "Folder", 2)) game.insert(folder);
  auto rows = ReadArrowTable(kPage, "Room", 3, {{"the game folders", game}});
  rows.erase("app");
  return rows;
}


TEST(IncludeArrows, EachAppRoomIncludesOnlyWhatItsRowAllows) {
  std::vector<QuotedInclude> includes = QuotedIncludesUnder({"app"});
  const auto kRoomAllowed = RoomsAllowed();
  ASSERT_GE(kRoomAllowed.size(), 3u) << "the table of rooms was not found in " << kPage;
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
