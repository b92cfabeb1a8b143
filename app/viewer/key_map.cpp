/*
 * Translates SDL scancodes into the game's keys, by arithmetic for letters and digits and by a
 * switch for the rest. Scancodes name a key's place on the keyboard, so the result does not follow
 * the keyboard layout.
 */
#include "viewer/key_map.h"

#include <SDL2/SDL_scancode.h>

namespace sc::view {

std::optional<Key> GameKey(int scancode) {
  // Relies on Key listing A to Z, Alpha1 to Alpha9 and Keypad1 to Keypad9 without gaps: the
  // scancode of C is 2 past that of A, so it gives Key::A + 2.
  auto offset = [](Key first, int k) { return static_cast<Key>(static_cast<int>(first) + k); };
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return offset(Key::A, scancode - SDL_SCANCODE_A);
  }
  // The number row runs 1..9 then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return offset(Key::Alpha1, scancode - SDL_SCANCODE_1);
  }
  if (scancode == SDL_SCANCODE_0) return Key::Alpha0;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return offset(Key::Keypad1, scancode - SDL_SCANCODE_KP_1);
  }
  switch (scancode) {
    // SDL puts the keypad's 0 after its 9, outside the range handled above.
    case SDL_SCANCODE_KP_0:
      return Key::Keypad0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    // Both Enter keys give the same game key, so the game cannot tell them apart.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace sc::view
