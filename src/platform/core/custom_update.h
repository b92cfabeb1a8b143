#pragma once
// Items that exist in numbers (canes, blocks, blades) have no frame step of their own: their
// manager calls each one's CustomUpdate, in list order. A fault inside one item is reported
// against that item (with its field) and the others still move; a broken list entry is
// reported against the manager's list.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/scene.h"

namespace sc {

template <class T>
void CustomUpdateEach(const Component& owner, const List<Ref<T>>& items) {
  Scene& scene = owner.scene();
  for (int i = 0; i < items.Count(); ++i) {
    scene.Guard(&owner, [&] {
      T& item = *items[i];
      scene.Guard(&item, [&] { item.CustomUpdate(); });
    });
  }
}

}  // namespace sc
