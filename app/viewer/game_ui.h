#pragma once
// The game's own UI over the 3D view, drawn with the overlay's draw lists: screen and world
// text, fill images, buttons and the on-screen joystick.
#include "viewer/picture.h"

struct ImDrawList;
struct ImFont;

namespace sc::view {

struct StickShown {
  bool dragging = false;
  Vec2 origin;     // pixels, where the drag began
  Vec2 direction;  // what goes to the game
};

void DrawGameUi(ImDrawList& list, ImFont* font, const Picture& picture, const Mat4& viewProjection,
                Viewport vp, const StickShown& stick);

}  // namespace sc::view
