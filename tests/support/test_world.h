#pragma once
// A small scene for unit tests: the whole registry, objects built in code, frames stepped by
// hand, and the faults the scene reported.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_types.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc::test {

class TestWorld {
 public:
  explicit TestWorld(SceneSettings settings = {}) {
    RegisterGameTypes(registry);
    scene = std::make_unique<Scene>(registry, settings);
  }
  // Registers a test's own component types after the game's, before the scene is built.
  explicit TestWorld(const std::function<void(Registry&)>& registerTypes,
                     SceneSettings settings = {}) {
    RegisterGameTypes(registry);
    registerTypes(registry);
    scene = std::make_unique<Scene>(registry, settings);
  }

  GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
    return scene->CreateObject(name, parent);
  }
  template <class T>
  T& Add(GameObject& o) {
    return scene->AddComponent<T>(o);
  }
  template <class T>
  T& AddTo(const std::string& name, GameObject* parent = nullptr) {
    return Add<T>(Object(name, parent));
  }
  void Begin() { scene->Begin(); }
  // Runs frames of dt seconds; the first call also runs the load life cycle.
  void Step(int frames = 1, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) {
      scene->input().BeginFrame();
      scene->Frame(dt);
      Collect();
    }
  }
  // Runs whole frames until at least `seconds` of run time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    Step(frames < 1 ? 1 : frames, dt);
  }
  void Collect() {
    for (auto& f : scene->TakeFaults()) faults.push_back(f);
  }
  std::string FaultText() const {
    std::string out;
    for (auto& f : faults) out += f.object + ":" + f.component + "." + f.field + ": " + f.message + "\n";
    return out;
  }

  Registry registry;
  std::unique_ptr<Scene> scene;
  std::vector<FaultRecord> faults;
};

}  // namespace sc::test
