/*
 * Throws the piece upwards and gives it a random path every time it is enabled. Awake must have
 * found the RigidBody first, since OnEnable uses it unchecked.
 */
#include "effects/apply_force.h"

#include "game_flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/spline.h"
#include "platform/physics/physics.h"

namespace sc {

void ApplyForce::Register(Registry& r) {
  r.Component<ApplyForce>("ApplyForce")
      .Describe("Throws its piece when enabled and sends it along one of the game manager's paths.")
      .Private("rig", &ApplyForce::rig)
      .Doc(
          "The piece's RigidBody, found at Awake; each switch-on pushes it up with the game "
          "manager's popSpeed.")
      .NeedsSibling("RigidBody", "the throw is a force on it")
      .NeedsSibling("SplineWalker", "it is set on one of the game manager's paths");
}

void ApplyForce::Awake() {
  rig = Ref<RigidBody>(gameObject().GetComponent<RigidBody>());
}

// Both the push and the paths come from the scene's GameManager, so it must exist before a piece
// is enabled.
void ApplyForce::OnEnable() {
  GameManager& manager = *GameManager::instance(scene());
  rig->AddForce(Vec3::Up() * manager.popSpeed, ForceMode::Force);
  // The pick is used directly as an index, so pathManagers needs at least one entry.
  int pick = scene().random().Range(0, manager.pathManagers.Count());
  Ref<SplineWalker> walker(gameObject().GetComponent<SplineWalker>());
  walker->SetPath(manager.pathManagers[pick]);
}

}  // namespace sc
