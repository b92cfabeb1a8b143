#pragma once
// Releases the crusher's blades one after another (a second after start, then `delay` apart)
// and drives every blade in its late update, after all per-frame steps.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class BladeScript;

class BladeMover : public Component {
 public:
  List<Ref<BladeScript>> blades;
  float delay = 0;
  float speed = 0;

  static void Register(Registry& r);

  void Start() override;
  void LateUpdate() override;

 private:
  Routine ReleaseBlades();
};

}  // namespace sc
