#pragma once
// Kept on the character because scenes still name it; it has no data and no work to do, so
// it stays off the per-frame lists.
#include "platform/core/component.h"

namespace sc {

class Registry;

class PlayerTreeDetector : public Component {
 public:
  static void Register(Registry& r);
};

}  // namespace sc
