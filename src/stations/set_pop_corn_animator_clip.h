#pragma once
// A relay on an animated object of the popcorn station: its clips' events call these two,
// which forward to the station.
#include "platform/core/component.h"

namespace sc {

class Registry;
class PopCronManager;

class SetPopCornAnimatorClip : public Component {
 public:
  Ref<PopCronManager> setPopCornAnimatorClip;

  static void Register(Registry& r);

  void CapMove();
  void PopCornIdle();
};

}  // namespace sc
