/*
 * Calls CustomUpdate on each listed item once per late update, and in set-up marks those items so
 * that they stop stepping themselves. The two halves belong together: an enabled item listed here
 * without isotherUpdate would be stepped by its own Update as well.
 */
#include "effects/auto_rotate_updater.h"

#include "effects/auto_move_and_rotate.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc {

void AutoRotateUpdater::Register(Registry& r) {
  r.Component<AutoRotateUpdater>("AutoRotateUpdater")
      .Describe("Drives its list of AutoMoveAndRotate items in its late update.")
      .Field("autoMoveAndRotates", &AutoRotateUpdater::autoMoveAndRotates)
      .Doc("The items stepped after all frame updates, in list order, enabled or not.")
      .Field("validate", &AutoRotateUpdater::validate)
      .Doc(
          "In the editor's set-up step: hands every listed item over to this updater (sets their "
          "isotherUpdate).")
      .NeedsNothing();
}

void AutoRotateUpdater::LateUpdate() {
  // One broken entry is reported on its own; the rest of the list still moves.
  for (int i = 0; i < autoMoveAndRotates.Count(); ++i) {
    scene().Guard(this, [&] { autoMoveAndRotates[i]->CustomUpdate(); });
  }
}

// Only ever sets the flag: clearing validate or taking an item off the list does not make that
// item step itself again. Empty entries are skipped.
void AutoRotateUpdater::OnValidate() {
  if (!validate) return;
  for (const Ref<AutoMoveAndRotate>& item : autoMoveAndRotates) {
    if (item) item->isotherUpdate = true;
  }
}

}  // namespace sc
