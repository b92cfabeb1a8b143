#pragma once
// Probes for the engine-core tests: components that write each call they get into a log
// shared by one test ("Crop.Awake", "Crop.Update"), and can run a hook after any of them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "support/engine_world.h"

namespace sc::test {

using CallLog = std::vector<std::string>;

// Every life-cycle step and every frame step.
class Probe : public Component {
 public:
  CallLog* log = nullptr;
  // Runs after the named call is written down; copies of a probe share it.
  std::function<void(Probe&, std::string_view)> hook;
  Ref<Probe> other;         // left unset by tests that want a null reference
  List<Ref<Probe>> others;  // for faults inside a list
  int counter = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

  // Operations for delayed calls and event lists.
  void Ping() { Note("Ping"); }
  void Pong() { Note("Pong"); }
  void Take(int n) { Note("Take " + std::to_string(n)); }
  void PokeOther() { other->Ping(); }
  void Greet(Ref<Probe> p) { Note("Greet " + (p ? p->name() : std::string("nobody"))); }

  void Note(std::string_view call) {
    if (log) log->push_back(name() + "." + std::string(call));
    if (hook) hook(*this, call);
  }
};

// A probe added while the scene runs: its Awake comes before anyone can hand it a log, so it
// writes to the log of its object's first probe.
class LateProbe : public Probe {
 public:
  void Awake() override {
    if (!log) {
      if (auto* first = gameObject().GetComponent<Probe>()) log = first->log;
    }
    Probe::Awake();
  }
};

// The life-cycle steps only: no per-frame step, so the scene never visits it each frame.
class QuietProbe : public Component {
 public:
  CallLog* log = nullptr;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(std::string_view call) {
    if (log) log->push_back(name() + ":Quiet." + std::string(call));
  }
};

inline void RegisterProbes(Registry& r) {
  r.Component<Probe>("Probe")
      .Field("other", &Probe::other)
      .Field("others", &Probe::others)
      .Field("counter", &Probe::counter)
      .Op("Ping", &Probe::Ping)
      .Op("Pong", &Probe::Pong)
      .Op("Take", &Probe::Take)
      .Op("PokeOther", &Probe::PokeOther)
      .Op("Greet", &Probe::Greet);
  r.Component<QuietProbe>("QuietProbe");
  r.Component<LateProbe>("LateProbe");
}

// A test world with the probes registered, and a log they all write to.
class ProbeWorld {
 public:
  explicit ProbeWorld(SceneSettings settings = {}) : world(RegisterProbes, settings) {}

  Probe& Add(GameObject& o) {
    Probe& p = world.Add<Probe>(o);
    p.log = &log;
    return p;
  }
  Probe& Make(const std::string& name, GameObject* parent = nullptr) {
    return Add(world.Object(name, parent));
  }
  CallLog Take() { return std::exchange(log, {}); }
  Scene& scene() { return *world.scene; }

  EngineWorld world;
  CallLog log;
};

}  // namespace sc::test
