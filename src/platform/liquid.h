#pragma once
// A liquid volume drawn filled to a level from 0 to 1.
#include "platform/component.h"

namespace sc {

class LiquidRenderer : public Component {
 public:
  float level = 0;
};

}  // namespace sc
