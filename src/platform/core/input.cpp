/*
 * Turns keys into names and back; the reverse lookup tries KeyName on the keys in turn, so the
 * names are spelled in one place.
 */
#include "platform/core/input.h"

namespace sc {

std::string KeyName(Key key) {
  int k = static_cast<int>(key);
  // Needs the letters to come first in Key, in order from 0: value 2 gives "C".
  if (k <= static_cast<int>(Key::Z)) return std::string(1, static_cast<char>('A' + k));
  if (key >= Key::Alpha0 && key <= Key::Alpha9)
    return "Alpha" + std::to_string(k - static_cast<int>(Key::Alpha0));
  if (key >= Key::Keypad0 && key <= Key::Keypad9)
    return "Keypad" + std::to_string(k - static_cast<int>(Key::Keypad0));
  switch (key) {
    case Key::Space: return "Space";
    case Key::Escape: return "Escape";
    case Key::Return: return "Return";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    default: return "";
  }
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    // The match is exact, case included: "space" does not find Key::Space.
    if (KeyName(static_cast<Key>(k)) == name) return static_cast<Key>(k);
  }
  return std::nullopt;
}

}  // namespace sc
