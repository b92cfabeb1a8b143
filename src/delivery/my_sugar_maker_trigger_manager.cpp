/*
 * Starts a dissolve on pieces entering a sugar maker's trigger volume, the role choosing which of
 * two dissolves runs. OnTriggerEnter rules out the idle role, then pieces without a
 * PingpongDissolveCustom, then pieces still arriving; each of these ends in an Explain call and
 * leaves the piece alone. Nothing is remembered between entries.
 */
#include "delivery/my_sugar_maker_trigger_manager.h"

#include "effects/pingpong_dissolve_custom.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/physics/physics.h"

namespace sc {

void MySugarMakerTriggerManager::Register(Registry& r) {
  using M = MySugarMakerTriggerManager;
  using T = MachineTypes;
  r.Enum<T>("MySugarMakerTriggerManager.MachineTypes",
            {{"Culling", T::Culling}, {"BarMaker", T::BarMaker}, {"CubeMaker", T::CubeMaker}},
            "The role of a sugar maker's trigger volume.");
  r.Component<M>("MySugarMakerTriggerManager")
      .Describe(
          "The sugar maker's trigger volumes: pieces that leave them dissolve, by the role the "
          "designer gives them.")
      .Field("machineTypes", &M::machineTypes)
      .Doc(
          "The role of this volume: Culling dissolves a passing piece, BarMaker runs its "
          "inverted-mask dissolve, CubeMaker does nothing.")
      .NeedsSibling("Collider", "a trigger collider is what pieces pass through");
}

void MySugarMakerTriggerManager::OnTriggerEnter(Collider& other) {
  if (machineTypes == MachineTypes::CubeMaker)
    return scene().Explain(*this, "machineTypes",
                           {{"other", other.gameObject()}, {"machineTypes", "CubeMaker"}});
  auto* piece = other.gameObject().GetComponent<PingpongDissolveCustom>();
  if (!piece)
    return scene().Explain(*this, "component",
                           {{"other", other.gameObject()}, {"needs", "PingpongDissolveCustom"}});
  // The test is the reverse of the one in MyCustomTriggerManager::Flatten, which acts only on
  // pieces whose isComing is set.
  if (piece->isComing)
    return scene().Explain(*this, "isComing", {{"other", other.gameObject()}, {"isComing", true}});
  if (machineTypes == MachineTypes::Culling) {
    piece->SetValue();
  } else {
    // Only BarMaker gets here, because CubeMaker returned at the top. A further role would also
    // land here unless it gets its own branch.
    piece->SetValueToZeroCustom();
  }
}

}  // namespace sc
