#pragma once
// The cases `sugarcorn test-scenes` runs: scene and script pairs, from folders (every
// NAME.scene.json with its NAME.script.json beside it, in the folder and below), from scene
// files (the script beside each) and from explicit pairs `SCENE --script SCRIPT`.
#include <string>
#include <vector>

namespace sc {

struct SceneCase {
  std::string name;  // the scene's path without ".scene.json" (or ".json"): the sort key
  std::string scene, script;
  // Set when the pair cannot run (its script is missing, say): the case fails as bad input.
  std::string problem;
};

// The cases the words name, sorted by name, each once. False (with the reason in `why`) when
// the words are not paths and pairs, or a path does not exist.
bool FindSceneCases(const std::vector<std::string>& words, std::vector<SceneCase>& cases,
                    std::string& why);

}  // namespace sc
