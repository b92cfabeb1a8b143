#pragma once
// The big corn container. When it starts it sends its corns out one by one, each along one of
// the designer's paths drawn at random: a pause of cornOnTime, then the corn gets its path
// (straight onto it, no approach) and is shown, and its spline walker takes it from there.
// The sending runs once; it ends early if the container is switched off, and nothing restarts
// it on its own. Its creation and frame steps have nothing to do, so it has neither.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class SplinePath;

class BigContainerManager : public Component {
 public:
  List<Ref<GameObject>> corns;
  List<Ref<SplinePath>> pathManagers;
  float cornOnTime = 0;

  static void Register(Registry& r);

  void Start() override;

  // The sending, not yet running.
  Routine ThrowCorns();

 private:
  static Routine Throw(Ref<BigContainerManager> self);
};

}  // namespace sc
