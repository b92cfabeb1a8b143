#pragma once
// The corn model that the peeler copies. It only carries the designer's references to its own
// parts; nothing in the game reads them.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;

class CornScript : public Component {
 public:
  List<Ref<Transform>> cornPieces;
  Ref<Transform> parent;
  bool validate = false;
  Ref<GameObject> cube;

  static void Register(Registry& r);
};

}  // namespace sc
