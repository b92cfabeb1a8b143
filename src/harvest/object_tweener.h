#pragma once
// A trolley of the carried stack: invisible until revealed, then it swells and settles.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/motion/easing.h"

namespace sc {

class Registry;
class MeshRenderer;

class ObjectTweener : public Component {
 public:
  float scaleVal = 1;
  float time = 0;
  float time2 = 0;
  float delay = 0;
  Ease easeType = kDefaultEase;
  List<Ref<MeshRenderer>> mesh;
  Ref<GameObject> canes;

  static void Register(Registry& r);

  void Start() override;
  void ScaleUpDown();
  void ScaleUpDownNew();
};

}  // namespace sc
