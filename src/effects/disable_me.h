#pragma once
// Keeps where its object stood at start; it has nothing else to do in the game.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

class Registry;

class DisableMe : public Component {
 public:
  static void Register(Registry& r);

  void Start() override;
  void OffMe();

 private:
  Vec3 pos;
};

}  // namespace sc
