#pragma once
// Keyboard keys and the on-screen joystick, fed by the caller before each frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace sc {

// clang-format off
enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  Space, Escape, Return, Up, Down, Left, Right,
  Count
};
// clang-format on

std::optional<Key> KeyFromName(std::string_view name);
std::string KeyName(Key key);

class Input {
 public:
  bool GetKeyDown(Key k) const {
    read_[Index(k)] = true;
    return down_[Index(k)];
  }
  bool GetKey(Key k) const {
    read_[Index(k)] = true;
    return held_[Index(k)];
  }
  // Direction of the on-screen joystick, each axis in -1..1; zero when released.
  Vec2 joystick() const {
    joystickRead_ = true;
    return joystick_;
  }

  // ---- Fed by the runner or viewer before a frame
  void BeginFrame() {
    down_.fill(false);
    held_.fill(false);
    read_.fill(false);
    joystick_ = {};
    joystickRead_ = false;
  }
  void Press(Key k) {
    down_[Index(k)] = true;
    held_[Index(k)] = true;
  }
  void Hold(Key k) { held_[Index(k)] = true; }
  void SetJoystick(Vec2 d) { joystick_ = d; }
  // Whether anything asked for the key (or the joystick) since the frame began: a script's
  // press that nothing read had no effect, and the trace says so.
  bool WasRead(Key k) const { return read_[Index(k)]; }
  bool joystickWasRead() const { return joystickRead_; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> down_{};
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  Vec2 joystick_;
  mutable std::array<bool, static_cast<size_t>(Key::Count)> read_{};
  mutable bool joystickRead_ = false;
};

}  // namespace sc
