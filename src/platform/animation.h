#pragma once
// Animation controllers: bool parameters, states with a length and a loop flag, transitions on
// parameter values and exit time, and clip events that call an operation by name on the
// components of the controller's own object.
//
// [x] parameters by name, Play(state), enable flag (a disabled controller neither advances
//     nor fires events; enabled again, it goes on from where it stood)
// [x] clip events fire once per pass, also when a frame jumps past their time; a looping state
//     fires them on every loop; a non-looping state holds its last frame at its length
// [x] a transition fires as soon as its `when` parameters hold; with exitTime (seconds since the
//     state was entered) it also waits for that
// Controllers advance in the scene's animation phase (after routines, before tweens), in the
// order they were enabled. One step: the state's clock moves on by the frame time, the events
// it passed fire in time order, then the first transition out of the state whose conditions
// hold is taken (at most one per step, so two states that point at each other cannot spin).
// A state entered by a transition or by Play starts at 0; its events at time 0 fire in the
// next step. An event at or past a state's length fires when the clip reaches its end.
//
// An event's receiver is the first component of the object that has an operation of that name.
// It may do anything a callback may: Play another state (the rest of this state's events are
// skipped), disable the controller (the rest are skipped), change parameters. One that
// replaces the states or this state's events ends the step's events there too.
// A state's events are put in time order once, when it is first played after it was loaded,
// set or copied; each step then looks only at the events it passes.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/counted_list.h"
#include "platform/field_traits.h"
#include "platform/scene.h"

namespace sc {

struct AnimationEvent {
  float time = 0;
  std::string call;
  std::optional<Json> arg;
};

// A state's events in the order they fire: by time within the clip (clipped to its length),
// list order for equal times. Made once for the events and length a state was given (loaded,
// set, copied, or written in code: the list counts its writes), and kept with the state.
// Events at no number (NaN) never fire and are left out.
class ClipEventOrder {
 public:
  // Whether the order was made for these events at this length.
  bool Fits(const CountedList<AnimationEvent>& events, double length) const {
    return built_ && changes_ == events.changes() && length_ == length;
  }
  void Build(const CountedList<AnimationEvent>& events, double length);
  size_t size() const { return index_.size(); }
  uint32_t event(size_t k) const { return index_[k]; }
  double time(size_t k) const { return times_[k]; }  // clipped to the length
  // The first place whose time within pass `pass` is past `after`.
  size_t FirstAfter(double pass, double length, double after) const;

 private:
  std::vector<uint32_t> index_;  // into the state's events
  std::vector<double> times_;    // beside them, ascending
  uint64_t changes_ = 0;
  double length_ = 0;
  bool built_ = false;
};

struct AnimationState {
  std::string name;
  float length = 1;
  bool loop = true;
  CountedList<AnimationEvent> events;
  ClipEventOrder order{};  // not in the scene form: made from the fields above
};

struct AnimationTransition {
  std::string from;
  std::string to;
  std::map<std::string, bool> when;
  float exitTime = -1;  // below 0: no exit time
};

class AnimationController : public Component {
 public:
  std::map<std::string, bool> parameters;
  std::string defaultState;
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> transitions;

  // A parameter the scene did not declare is reported as a fault and set all the same, so the
  // caller goes on and the value reads back.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Enters the state from its start (also when it is the current one); an unknown name is a
  // scene fault.
  void Play(const std::string& state);
  const std::string& state() const { return state_; }
  // Where the clip stands: within [0, length], wrapped on a loop, held at the end otherwise.
  float stateTime() const { return stateTime_; }
  // Seconds since the state was entered (what exitTime compares against).
  double timeInState() const { return elapsed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  const AnimationState* FindState(const std::string& name) const;
  void EnterDefault();
  void Enter(const std::string& name);
  void Advance(double dt);
  bool FirePassed(size_t stateIndex, double length, double lo, double hi, double firstPass,
                  int passes);
  bool FireEvent(size_t stateIndex, size_t eventIndex, uint32_t entry);
  bool TakeTransition();
  bool Running() const;

  std::string state_;
  float stateTime_ = 0;
  double head_ = 0;  // the clip's clock, kept in double so passes never repeat
  double elapsed_ = 0;
  bool fresh_ = true;   // entered and not yet advanced: events at time 0 are still due
  uint32_t entry_ = 0;  // bumped on every entry, so an event can tell it was left
};

// Runs the enabled controllers of a scene, once per frame.
class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene) : scene_(&scene) {}
  void Add(const AnimationController& c);
  void Remove(const AnimationController& c);
  size_t count() const;

  void AnimationStep() override;
  void ComponentGone(Component& c) override;

 private:
  Scene* scene_;
  std::vector<Handle> controllers_;  // join order; null entries are compacted after a step
  bool stepping_ = false;
};

// ---- Scene forms of the controller's fields

// parameters and `when`: {"Attack": true, ...}
template <>
struct FieldTraits<std::map<std::string, bool>> {
  static std::string Describe() { return "an object of flags {\"name\": true}"; }
  static void Load(std::map<std::string, bool>& v, const Json& j, ValueContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected " + Describe() + ", found " + j.dump());
    std::map<std::string, bool> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
      PathScope scope(ctx, it.key());
      if (!it.value().is_boolean()) {
        ctx.Error("expected a flag (true or false), found " + it.value().dump());
        continue;
      }
      out[it.key()] = it.value().get<bool>();
    }
    v = std::move(out);
  }
  static Json Save(const std::map<std::string, bool>& v, ReadContext&) {
    Json out = Json::object();
    for (const auto& [name, on] : v) out[name] = on;
    return out;
  }
  static void Remap(std::map<std::string, bool>&, const HandleMap&) {}
};

// An event's argument: any JSON, kept as the scene gave it and read by the receiver's kind.
template <>
struct FieldTraits<std::optional<Json>> {
  static std::string Describe() { return "any value"; }
  static void Load(std::optional<Json>& v, const Json& j, ValueContext&) {
    if (j.is_null())
      v.reset();
    else
      v = j;
  }
  static Json Save(const std::optional<Json>& v, ReadContext&) { return v ? *v : Json(nullptr); }
  static void Remap(std::optional<Json>&, const HandleMap&) {}
};

}  // namespace sc
