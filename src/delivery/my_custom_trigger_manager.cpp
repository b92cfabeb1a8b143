/*
 * Turns a piece entering a trigger volume into the next step of a machine. OnTriggerEnter picks
 * one handler by machineTypes, and the handler checks that the piece has the tag or component its
 * role needs; one that does not fit is reported to the scene and left alone. A fitting piece
 * drives the objects wired into the fields and, in some roles, the scene's GameManager. Between
 * entries this class itself remembers only the caught corn cubes, in rigidbodies.
 */
#include "delivery/my_custom_trigger_manager.h"

#include "effects/pingpong_dissolve.h"
#include "effects/pingpong_dissolve_custom.h"
#include "game_flow/game_manager.h"
#include "machines/liquid_scaler.h"
#include "machines/morpher.h"
#include "machines/sugar_cane_machine.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"
#include "platform/motion/float_tweens.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {

// What the shrinking point flattens an arriving piece to.
constexpr float kFlatHeight = 0.1f;

}  // namespace

void MyCustomTriggerManager::Register(Registry& r) {
  using M = MyCustomTriggerManager;
  using T = MachineTypes;
  r.Enum<T>("MyCustomTriggerManager.MachineTypes",
            {{"cornMachine", T::cornMachine},
             {"SugarCaneMachine", T::SugarCaneMachine},
             {"BigSugarCaneMachine", T::BigSugarCaneMachine},
             {"morpher", T::morpher},
             {"scaler", T::scaler}},
            "The role of a machine's trigger volume: what an entering piece starts.");
  r.Component<M>("MyCustomTriggerManager")
      .Describe(
          "The trigger volume at a machine's mouth: a piece that enters starts the machine's next "
          "step, by the role the designer gives it.")
      .Field("machineTypes", &M::machineTypes)
      .Doc(
          "The role of this volume (cornMachine, SugarCaneMachine, BigSugarCaneMachine, morpher, "
          "scaler): what an entering piece starts.")
      .Field("rigidbodies", &M::rigidbodies)
      .Doc("In the cornMachine role: the corn cubes caught so far, held still under this object.")
      .Field("sugarMachine", &M::sugarMachine)
      .Doc("In the SugarCaneMachine role: the machine whose glass a dissolving juice cane fills.")
      .Field("sugarcaneBigMachineManager", &M::sugarcaneBigMachineManager)
      .Doc("In the BigSugarCaneMachine role: the crusher told to release its next cane.")
      .Field("liquid", &M::liquid)
      .Doc("In the BigSugarCaneMachine role: the liquid raised one step per arriving cane.")
      .NeedsSibling("Collider", "a trigger collider is the machine's mouth")
      .NeedsTag("CornCubes",
                "in the cornMachine role only pieces with this tag (and a RigidBody) are caught");
}

// The switch has no default, so a role value outside the enum does nothing. A new role needs its
// case here and its name in Register.
void MyCustomTriggerManager::OnTriggerEnter(Collider& other) {
  GameObject& piece = other.gameObject();
  switch (machineTypes) {
    case MachineTypes::cornMachine:
      CatchCornCube(piece);
      break;
    case MachineTypes::SugarCaneMachine:
      PressJuiceCane(piece);
      break;
    case MachineTypes::BigSugarCaneMachine:
      FeedCrusher(piece);
      break;
    case MachineTypes::morpher:
      Squeeze(piece);
      break;
    case MachineTypes::scaler:
      Flatten(piece);
      break;
  }
}

void MyCustomTriggerManager::CatchCornCube(GameObject& piece) {
  if (!piece.CompareTag("CornCubes"))
    return scene().Explain(*this, "tag",
                           {{"other", piece}, {"tag", piece.tag()}, {"needs", "CornCubes"}});
  auto* body = piece.GetComponent<RigidBody>();
  // A hole in the list would stop every later catch at the same entry.
  if (!body) {
    scene().ReportFault("a piece tagged \"CornCubes\" (" + piece.Path() + ") has no RigidBody",
                        *this, "rigidbodies");
    return;
  }
  rigidbodies.push_back(Ref<RigidBody>(body));
  // Every catch holds all the cubes caught so far again, in the order they came.
  Transform* self = &transform();
  for (int i = 0; i < rigidbodies.Count(); ++i) {
    RigidBody& cube = *rigidbodies[i];
    // A kinematic body is not driven by forces, so the cube stays where it is held and follows its
    // new parent.
    cube.isKinematic = true;
    cube.transform().SetParent(self, true);
  }
}

// There is no isComing test in this role: each entry of a piece with a PingpongDissolve starts its
// dissolve and calls JuiceUp once. sugarMachine must be wired, as it is used without a test.
void MyCustomTriggerManager::PressJuiceCane(GameObject& piece) {
  auto* cane = piece.GetComponent<PingpongDissolve>();
  if (!cane)
    return scene().Explain(*this, "component", {{"other", piece}, {"needs", "PingpongDissolve"}});
  cane->SetValue();
  sugarMachine->JuiceUp();
}

// isComing splits the canes. With it clear, the cane only dissolves and the crusher, garbage
// effect and liquid are not touched; with it set, the whole chain below runs once for that entry,
// so three arriving canes raise the liquid three times.
void MyCustomTriggerManager::FeedCrusher(GameObject& piece) {
  auto* cane = piece.GetComponent<PingpongDissolveCustom>();
  if (!cane)
    return scene().Explain(*this, "component",
                           {{"other", piece}, {"needs", "PingpongDissolveCustom"}});
  if (!cane->isComing) {
    cane->SetValue();
    return;
  }
  // Only this branch needs sugarcaneBigMachineManager and liquid to be wired. The crusher is given
  // the piece's transform before the piece starts its own dissolve.
  SugarcaneBigMachineManager& crusher = *sugarcaneBigMachineManager;
  crusher.ActivateMachines2(Ref<Transform>(piece.transform()));
  cane->SetValue();
  GameManager& manager = *GameManager::instance(scene());
  manager.ActivateParticles(manager.particleGarbage, true);
  liquid->ScaleLiquidVolume();
}

// The morph, the jerk and the effects are separate steps. A missing AnimationController is
// reported as a fault but does not stop the water and crusher effects, whereas a missing Morpher
// ends the call before anything starts.
void MyCustomTriggerManager::Squeeze(GameObject& piece) {
  auto* morph = piece.GetComponent<Morpher>();
  if (!morph) return scene().Explain(*this, "component", {{"other", piece}, {"needs", "Morpher"}});
  morph->DoAction();
  // The search goes up through the parents, so the controller may sit on an object above the piece
  // that holds the Morpher.
  if (auto* anim = piece.GetComponentInParent<AnimationController>()) {
    anim->Play("Jerk");
  } else {
    scene().ReportFault("the squeezed piece " + piece.Path() +
                            " has no AnimationController on it or above it to play \"Jerk\"",
                        *this, "machineTypes");
  }
  GameManager& manager = *GameManager::instance(scene());
  manager.ActivateParticles(manager.particleWater, true);
  // This is the crusher the game manager refers to, not this component's own field, which may stay
  // unset in the morpher role.
  manager.sugarcaneBigMachineManager->EnableDisableParticles(true);
}

// Only the y scale changes: a piece at scale 1 ends at 0.1 while its x and z stay as they were.
// Pieces with isComing clear are explained and keep their height.
void MyCustomTriggerManager::Flatten(GameObject& piece) {
  auto* dissolve = piece.GetComponent<PingpongDissolveCustom>();
  if (!dissolve)
    return scene().Explain(*this, "component",
                           {{"other", piece}, {"needs", "PingpongDissolveCustom"}});
  if (!dissolve->isComing)
    return scene().Explain(*this, "isComing", {{"other", piece}, {"isComing", false}});
  // Read at each entry, so a changed sugarCaneDownScaleTime applies from the next piece on.
  float duration = GameManager::instance(scene())->sugarCaneDownScaleTime;
  TweenLocalScaleY(kFlatHeight, piece.transform(), duration);
}

}  // namespace sc
