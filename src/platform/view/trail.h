#pragma once
// A trail behind a moving object (the cutting tool); shown while the component is enabled.
#include "platform/core/component.h"

namespace sc {

class TrailEffect : public Component {
 public:
  float time = 0.5f;  // seconds a trail point lives
};

}  // namespace sc
