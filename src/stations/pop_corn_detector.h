#pragma once
// Where the popcorn paths end: each arriving piece (tag "popcorn") loses its spline walker and
// leaves the station's list, so it stays where it landed and no later reset moves it.
#include "platform/core/component.h"

namespace sc {

class Registry;
class PopCronManager;

class PopCornDetector : public Component {
 public:
  Ref<PopCronManager> manager;

  static void Register(Registry& r);

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sc
