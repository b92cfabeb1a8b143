#include "effects/auto_rotate_updater.h"

#include "effects/auto_move_and_rotate.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc {

void AutoRotateUpdater::Register(Registry& r) {
  r.Component<AutoRotateUpdater>("AutoRotateUpdater")
      .Describe("Drives its list of AutoMoveAndRotate items in its late update.")
      .Field("autoMoveAndRotates", &AutoRotateUpdater::autoMoveAndRotates)
      .Field("validate", &AutoRotateUpdater::validate);
}

void AutoRotateUpdater::LateUpdate() {
  // One broken entry is reported on its own; the rest of the list still moves.
  for (int i = 0; i < autoMoveAndRotates.Count(); ++i) {
    scene().Guard(this, [&] { autoMoveAndRotates[i]->CustomUpdate(); });
  }
}

void AutoRotateUpdater::OnValidate() {
  if (!validate) return;
  for (const Ref<AutoMoveAndRotate>& item : autoMoveAndRotates) {
    if (item) item->isotherUpdate = true;
  }
}

}  // namespace sc
