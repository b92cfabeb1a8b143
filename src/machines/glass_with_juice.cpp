#include "machines/glass_with_juice.h"

#include "game_flow/game_manager.h"
#include "machines/sugar_cane_machine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "platform/motion/easing.h"
#include "platform/motion/float_tweens.h"
#include "platform/motion/tween.h"

namespace sc {

void GlassWithJuice::Register(Registry& r) {
  using G = GlassWithJuice;
  r.Component<G>("GlassWithJuice")
      .Describe("A glass that fills with juice at the juice machine.")
      .Private("machine", &G::machine)
      .Field("juice", &G::juice)
      .Field("cap", &G::cap)
      .Field("straw", &G::straw)
      .Field("objectsToEnable", &G::objectsToEnable)
      .Private("startposition", &G::startposition)
      .Op("JuiceUp", &G::JuiceUp)
      .Op("JuiceDown", &G::JuiceDown)
      .Op("EnableDisableObjects", &G::EnableDisableObjects)
      .Params({"temp"});
}

namespace {

// The juice's level is its vertical scale alone; it fills and empties linearly.
TweenHandle TweenLevel(float to, Transform& juice, float duration) {
  return TweenLocalScaleY(to, juice, duration).SetEase(Ease::Linear);
}

}  // namespace

void GlassWithJuice::Start() {
  machine = GameManager::instance(scene())->sugarCaneMachine;
  startposition = transform().localPosition();
  started_ = true;
}

void GlassWithJuice::OnDisable() {
  JuiceDown();
}

void GlassWithJuice::JuiceUp() {
  SugarCaneMachine& station = *machine;
  station.JerkCurrentCane();
  Ref<SugarCaneMachine> self(station);
  TweenLevel(station.scaleVals[0], *juice, station.timeToFill)
      .OnStart([self] { self->EnableDisableThings(true); })
      .OnComplete([self] { self->Guarded(&SugarCaneMachine::FillComplete); });
}

void GlassWithJuice::JuiceDown() {
  TweenLevel(0, *juice, 0);
}

void GlassWithJuice::EnableDisableObjects(bool temp) {
  for (int i = 0; i < objectsToEnable.Count(); ++i) objectsToEnable[i]->SetActive(temp);
  if (temp) return;
  if (started_) transform().SetLocalPosition(startposition);
  gameObject().SetActive(false);
}

}  // namespace sc
