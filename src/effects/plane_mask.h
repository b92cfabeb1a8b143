#pragma once
// A cutting plane: each frame its object's position ("pV") and up direction ("pN") go to the
// first material of every listed renderer, as that renderer's own instance, so pieces sharing
// an asset are cut by their own plane.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class MeshRenderer;

class PlaneMask : public Component {
 public:
  List<Ref<MeshRenderer>> renderers;

  static void Register(Registry& r);

  void Update() override;
};

}  // namespace sc
