#pragma once
// Editor-only marker: a solid cube of `scale` in `color` drawn at the object while a designer
// works on the scene. It does nothing in the game.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

class Registry;

class DebugScript : public Component {
 public:
  Color color{1, 0, 0, 1};
  Vec3 scale;

  static void Register(Registry& r);
};

}  // namespace sc
