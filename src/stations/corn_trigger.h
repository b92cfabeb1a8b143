#pragma once
// The trigger volume that feeds loose corn cubes to the corn machine: whatever enters tagged
// "CornCubes" is hidden and one cube of the pickup manager's shared pool falls in its place,
// at the next of `targets` (in turn, then from the first again). The entering object's own
// place plays no part, so every accepted entry is exactly one cube at the next drop point.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class Collider;

class CornTrigger : public Component {
 public:
  Ref<GameObject> cube;
  List<Ref<Transform>> targets;
  int index = 0;

  static void Register(Registry& r);

  void OnTriggerEnter(Collider& other) override;
  // Drops the next pool cube at targets[index]; `target` is not used.
  void Instantiate(Ref<Transform> target);
};

}  // namespace sc
