#pragma once
// A marker the scenes carry; it holds nothing and does nothing.
#include "platform/core/component.h"

namespace sc {

class Registry;

class StateManager : public Component {
 public:
  static void Register(Registry& r);
};

}  // namespace sc
