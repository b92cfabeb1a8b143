#pragma once
// A person's hands on a running scene: keys, the joystick, clicks and the game speed, handed to
// the runner as live steps and, when asked, recorded as a script.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "viewer/recorder.h"

namespace sc {
class Runner;
class Registry;
class GameObject;
}  // namespace sc

namespace sc::view {

// Joystick directions go to the game rounded to this step, so a recorded script reads short
// and replays the very same floats.
inline constexpr double kStickStep = 0.01;
// The fastest game speed the hands set (the overlay's slider ends there).
inline constexpr double kMaxSpeed = 4;
Vec2 RoundStick(Vec2 v);

class Hands {
 public:
  Hands(Runner& runner, const Registry& registry, bool record);

  void KeyDown(Key key);
  void KeyUp(Key key);
  // The stick's direction this frame (each axis -1..1, zero when let go).
  void Stick(Vec2 direction);
  // A click on a button object, as the scene contract's `click` step.
  void Click(const GameObject& button);
  // An edit in the overlay: a `set` step of `path` (a script's path) to `value` (as a scene
  // writes it). False, with `error` set, when the path does not parse.
  bool Set(const std::string& path, const nlohmann::json& value, std::string* error);
  // Held to 0..kMaxSpeed; what is not a number is dropped.
  void SetTimeScale(double scale);
  // Lets go of everything (the window lost focus); the run goes on.
  void ReleaseAll();

  Recorder* recorder() { return recorder_.get(); }

 private:
  Runner& runner_;
  const Registry& registry_;
  std::unique_ptr<Recorder> recorder_;
  std::array<int, static_cast<size_t>(Key::Count)> held_{};  // live ids, 0 when up
  int stickId_ = 0;
  Vec2 stick_;
};

// A path to `object` that a script step can follow: names where they are plain, `#k` where a
// name holds a character that paths use.
std::string ScriptPathOf(const GameObject& object);

}  // namespace sc::view
