#pragma once
// Steps a list of AutoMoveAndRotate items after all frame updates, in list order, whether the
// items are enabled or not.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class AutoMoveAndRotate;

class AutoRotateUpdater : public Component {
 public:
  List<Ref<AutoMoveAndRotate>> autoMoveAndRotates;
  bool validate = false;

  static void Register(Registry& r);

  void LateUpdate() override;
  // Editor set-up: hands the listed items over to this updater alone.
  void OnValidate() override;
};

}  // namespace sc
