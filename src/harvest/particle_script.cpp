#include "harvest/particle_script.h"

#include "game_flow/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"

namespace sc {

namespace {
constexpr float kArrivalDistance = 0.2f;
}  // namespace

void particleScript::CustomUpdate() {
  if (Up) Move();
}

void particleScript::Move() {
  Transform& self = transform();
  float step = speed * static_cast<float>(scene().time().deltaTime);
  self.SetPosition(MoveTowards(self.position(), target->position(), step));
  if (!IsReachedPosition()) return;
  Up = false;
  gameObject().SetActive(false);
  GameManager::instance(scene())->ActivateObjectInBasket(cropType);
}

bool particleScript::IsReachedPosition() const {
  return Distance(transform().position(), target->position()) < kArrivalDistance;
}

void particleScript::SetBoolUpTrue() {
  Up = true;
}

void particleScript::Register(Registry& r) {
  r.Component<particleScript>("particleScript")
      .Describe(
          "One harvest pickup: rises, spins and flies to its target, driven by the "
          "ParticleManager.")
      .Field("target", &particleScript::target)
      .Field("speed", &particleScript::speed)
      .Field("Up", &particleScript::Up)
      .Private("localScale", &particleScript::localScale)
      .Field("valToIncrease", &particleScript::valToIncrease)
      .Field("easeType", &particleScript::easeType)
      .Field("cropType", &particleScript::cropType)
      .Op("CustomUpdate", &particleScript::CustomUpdate)
      .Op("Move", &particleScript::Move)
      .Op("IsReachedPosition", &particleScript::IsReachedPosition)
      .Op("SetBoolUpTrue", &particleScript::SetBoolUpTrue);
}

}  // namespace sc
