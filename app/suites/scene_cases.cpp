#include "suites/scene_cases.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace sc {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSceneEnd = ".scene.json", kScriptEnd = ".script.json";

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string CaseName(const std::string& scene) {
  if (EndsWith(scene, kSceneEnd)) return scene.substr(0, scene.size() - kSceneEnd.size());
  if (EndsWith(scene, ".json")) return scene.substr(0, scene.size() - 5);
  return scene;
}

// A scene file with the script beside it, or the reason it has none.
SceneCase Beside(const std::string& scene) {
  SceneCase c;
  c.name = CaseName(scene);
  c.scene = scene;
  c.script = c.name + std::string(kScriptEnd);
  std::error_code ec;
  if (!fs::is_regular_file(c.script, ec)) {
    c.problem = scene + ": no script beside it (expected " + c.script + ")";
  }
  return c;
}

// Every pair under `dir`; a script with no scene beside it is a case that cannot run.
void FromFolder(const fs::path& dir, std::vector<SceneCase>& cases, std::error_code& ec) {
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path().string());
  }
  for (const std::string& f : files) {
    if (EndsWith(f, kSceneEnd)) {
      cases.push_back(Beside(f));
    } else if (EndsWith(f, kScriptEnd)) {
      std::string scene = f.substr(0, f.size() - kScriptEnd.size()) + std::string(kSceneEnd);
      if (!fs::is_regular_file(scene, ec)) {
        SceneCase c{CaseName(scene), scene, f, f + ": no scene beside it (expected " + scene + ")"};
        cases.push_back(std::move(c));
      }
    }
  }
}

bool AddPath(const std::string& path, std::vector<SceneCase>& cases, std::string& why) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    FromFolder(path, cases, ec);
    if (ec) why = path + ": cannot read the folder: " + ec.message();
    return !ec;
  }
  if (!fs::is_regular_file(path, ec)) {
    why = path + ": no such file or folder";
    return false;
  }
  cases.push_back(Beside(path));
  return true;
}

}  // namespace

bool FindSceneCases(const std::vector<std::string>& words, std::vector<SceneCase>& cases,
                    std::string& why) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--script") {
      std::error_code ec;
      bool afterScene = i > 0 && !cases.empty() && fs::is_regular_file(words[i - 1], ec) &&
                        (i < 2 || words[i - 2] != "--script");
      if (i + 1 == words.size() || !afterScene) {
        why = "--script names the script of the scene file just before it: SCENE --script SCRIPT";
        return false;
      }
      // The scene before it is not a case of its own, but this pair.
      SceneCase& c = cases.back();
      c.script = words[++i];
      c.problem.clear();
      if (!fs::is_regular_file(c.script, ec)) c.problem = c.script + ": no such file";
    } else if (w.size() > 1 && w[0] == '-') {
      why = "unknown option " + w;
      return false;
    } else if (!AddPath(w, cases, why)) {
      return false;
    }
  }
  if (cases.empty()) {
    why = words.empty() ? "give folders, scenes or SCENE --script SCRIPT pairs to run"
                        : "no NAME.scene.json under the paths given";
    return false;
  }
  std::sort(cases.begin(), cases.end(), [](const SceneCase& a, const SceneCase& b) {
    return std::tie(a.name, a.scene, a.script) < std::tie(b.name, b.scene, b.script);
  });
  cases.erase(std::unique(cases.begin(), cases.end(),
                          [](const SceneCase& a, const SceneCase& b) {
                            return a.scene == b.scene && a.script == b.script;
                          }),
              cases.end());
  return true;
}

}  // namespace sc
