#pragma once
// What the fuzz targets do with their bytes, shared with the tests that replay what fuzzing
// found (tests/fuzz_found/), so a finding is replayed exactly as it was found.
//
//   PlaySceneBytes   the bytes as a scene file: read within the limits, loaded, and when it
//                    loads, woken and played for a few frames
//   PlayScriptBytes  the bytes as a script, read and played against a small scenario scene
//   PlayFarmBytes    the bytes as a farm (a mutated scenes/farm.json), played for a few game
//                    seconds by the autopilot
// Each returns the run's exit status (2 for bad input); none may crash, hang or leak.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "autopilot/autopilot.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"
#include "run/runner.h"

namespace sc::fuzz {

inline constexpr int kSceneFrames = 5;
inline constexpr double kScriptSeconds = 2;
inline constexpr double kFarmSeconds = 3;
inline constexpr double kFarmFrameTime = 1.0 / 30;

// A folder of this process's own for the files a run reads.
inline const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    auto p =
        std::filesystem::temp_directory_path() / ("sugarcorn_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
}

inline std::string WriteWorkFile(const std::string& name, std::string_view bytes) {
  std::string path = (WorkFolder() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline int PlaySceneBytes(const Registry& registry, std::string_view bytes) {
  std::vector<FileProblem> problems;
  std::optional<Json> doc =
      ParseJsonText(std::string(bytes), "fuzz.scene.json", kSceneLimits, problems);
  if (!doc) return 2;
  SceneSettings settings = ReadSceneSettings(*doc, "fuzz.scene.json", problems);
  auto scene = std::make_unique<Scene>(registry, settings);
  if (!LoadSceneContent(*scene, *doc, "fuzz.scene.json", problems) || !problems.empty()) return 2;
  for (int i = 0; i < kSceneFrames; ++i) scene->Frame(1.0 / 60);
  scene->Quit();
  return 0;
}

// A run of `scenePath`, with `scriptPath` (empty: none), the autopilot's hands when asked.
inline int RunFiles(const Registry& registry, const std::string& scenePath,
                    const std::string& scriptPath, double seconds, bool autopilot,
                    std::optional<double> dt = std::nullopt) {
  RunOptions options;
  options.scene = scenePath;
  options.script = scriptPath;
  options.settings = ":memory:";
  options.seconds = seconds;
  options.dt = dt;
  std::ostringstream messages;
  Runner runner(registry, options, messages);
  Autopilot pilot;
  if (autopilot) runner.SetBeforeFrame([&](Scene& s, int64_t) { pilot.BeforeFrame(s); });
  if (runner.Start()) {
    while (!runner.finished()) runner.Advance();
  }
  return runner.Finish();
}

// The scenario scene scripts are played against; a copy in the work folder.
inline const std::string& ScriptScene(const std::string& sourceDir) {
  static const std::string path = [&] {
    std::ifstream in(sourceDir + "/tests/scenarios/harvest_pickups.scene.json");
    std::stringstream text;
    text << in.rdbuf();
    return WriteWorkFile("script_target.scene.json", text.str());
  }();
  return path;
}

inline int PlayScriptBytes(const Registry& registry, std::string_view bytes,
                           const std::string& sourceDir) {
  const std::string& scene = ScriptScene(sourceDir);
  std::string script = WriteWorkFile("fuzz.script.json", bytes);
  return RunFiles(registry, scene, script, kScriptSeconds, false);
}

inline int PlayFarmBytes(const Registry& registry, std::string_view bytes) {
  std::string scene = WriteWorkFile("fuzz_farm.scene.json", bytes);
  return RunFiles(registry, scene, "", kFarmSeconds, true, kFarmFrameTime);
}

}  // namespace sc::fuzz
