#pragma once
// A small scene for the engine's unit tests: the engine's registry and a test's own types only
// (no game component, so a break in a game registration cannot fail them), objects built in
// code, frames stepped by hand, and the faults the scene reported.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/files/engine_types.h"
#include "platform/files/registry.h"
#include "platform/services/analytics_backends.h"
#include "platform/services/settings.h"

namespace sc::test {

class EngineWorld {
 public:
  explicit EngineWorld(SceneSettings settings = {})
      : EngineWorld(RegisterEngineTypes, nullptr, settings) {}
  // Registers a test's own component types after the engine's, before the scene is built.
  explicit EngineWorld(const std::function<void(Registry&)>& registerTypes,
                       SceneSettings settings = {})
      : EngineWorld(RegisterEngineTypes, registerTypes, settings) {}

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
    int frames = static_cast<int>(std::lround(seconds / dt));
    Step(frames < 1 ? 1 : frames, dt);
  }
  void Collect() {
    for (auto& f : scene->TakeFaults()) faults.push_back(f);
  }
  std::string FaultText() const {
    std::string out;
    for (auto& f : faults)
      out += f.object + ":" + f.component + "." + f.field + ": " + f.message + "\n";
    return out;
  }

  // ---- Opt-in analytics services, lent to the scene as the runner lends them: a settings store
  // at `settingsPath` (":memory:" keeps nothing) and a recorder on the scene's game time whose
  // SDK is ready socialSdkInitDelay after it is first asked. Call before Begin.
  void ProvideAnalytics(const std::string& settingsPath = SettingsStore::kMemoryPath) {
    std::string error;
    settingsStore = SettingsStore::Open(settingsPath, &error);
    if (!settingsStore) ADD_FAILURE() << "settings store did not open: " << error;
    Scene* s = scene.get();
    analytics = std::make_unique<AnalyticsRecorder>([s] { return s->time().time; },
                                                    s->settings().socialSdkInitDelay);
    scene->Provide<SettingsStore>(settingsStore.get());
    scene->Provide<EngineAnalytics>(analytics.get());
    scene->Provide<SocialSdk>(analytics.get());
  }

 protected:
  // `base` registers the layer under test (the engine, or the whole game), then `extra` the
  // test's own types.
  EngineWorld(void (*base)(Registry&), const std::function<void(Registry&)>& extra,
              SceneSettings settings) {
    base(registry);
    if (extra) extra(registry);
    scene = std::make_unique<Scene>(registry, settings);
  }

 public:
  // Declared before the scene, so they outlive the scene that borrows them.
  std::unique_ptr<SettingsStore> settingsStore;
  std::unique_ptr<AnalyticsRecorder> analytics;
  Registry registry;
  std::unique_ptr<Scene> scene;
  std::vector<FaultRecord> faults;
};

}  // namespace sc::test
