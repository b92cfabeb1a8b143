#pragma once
// Animation controllers: bool parameters, states with a length and a loop flag, transitions on
// parameter values and exit time, and clip events that call an operation by name on the
// components of the controller's own object.
//
// [x] parameters by name, Play(state), enable flag (a disabled controller neither advances
//     nor fires events)
// [x] clip events fire once per pass, also when a frame jumps past their time; a looping state
//     fires them on every loop; a non-looping state holds its last frame at its length
// [x] a transition fires as soon as its `when` parameters hold; with exitTime (seconds since the
//     state was entered) it also waits for that
// Controllers advance in the scene's animation phase (after routines, before tweens).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/field_traits.h"

namespace sc {

struct AnimationEvent {
  float time = 0;
  std::string call;
  std::optional<Json> arg;
};

struct AnimationState {
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<AnimationEvent> events;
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

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void Play(const std::string& state);
  const std::string& state() const { return state_; }
  float stateTime() const { return stateTime_; }

  void Awake() override;

 private:
  friend class AnimationSystem;
  std::string state_;
  float stateTime_ = 0;
};

}  // namespace sc
