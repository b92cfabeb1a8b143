/*
 * Shows a glass's juice level by tweening the vertical scale of the juice body, and tells the
 * station when filling begins and ends. Start must run before JuiceUp, since it fetches the
 * station. A reset runs through EnableDisableObjects(false), which hides the glass; that sets off
 * OnDisable, and so JuiceDown empties it.
 */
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
      .Doc("The juice station, taken from the game manager at Start.")
      .Field("juice", &G::juice)
      .Doc("The juice body; its vertical scale is the level, 0 empty.")
      .Field("cap", &G::cap)
      .Doc("The glass's lid, shown where a dropped cap lands.")
      .Field("straw", &G::straw)
      .Doc("The glass's straw, shown where a dropped straw lands.")
      .Field("objectsToEnable", &G::objectsToEnable)
      .Doc("Extras of the glass hidden when the station resets.")
      .Private("startposition", &G::startposition)
      .Doc("The glass's local position at Start, where a reset puts it back.")
      .Op("JuiceUp", &G::JuiceUp)
      .Doc(
          "Fills the juice to the station's first scaleVals level over its timeToFill seconds, "
          "the press running meanwhile; then the glass moves on.")
      .Op("JuiceDown", &G::JuiceDown)
      .Doc("Empties the juice at once; hiding the glass does it too.")
      .Op("EnableDisableObjects", &G::EnableDisableObjects)
      .Params({"temp"})
      .Doc(
          "Shows (true) or hides (false) objectsToEnable; false also puts the glass back at its "
          "start and hides it.")
      .NeedsReference("juice", "its vertical scale is the level that fills")
      .NeedsReference("cap", "a dropped cap lands on it")
      .NeedsReference("straw", "a dropped straw lands on it");
}

namespace {

// The juice's level is its vertical scale alone; it fills and empties linearly.
TweenHandle TweenLevel(float to, Transform& juice, float duration) {
  return TweenLocalScaleY(to, juice, duration).SetEase(Ease::Linear);
}

}  // namespace

void GlassWithJuice::Start() {
  // The scene's GameManager must exist and hold its sugarCaneMachine by now, because the reference
  // is taken once and used by each later fill.
  machine = GameManager::instance(scene())->sugarCaneMachine;
  startposition = transform().localPosition();
  started_ = true;
}

void GlassWithJuice::OnDisable() {
  JuiceDown();
}

void GlassWithJuice::JuiceUp() {
  SugarCaneMachine& station = *machine;
  // The cane is jerked at the call itself, whereas the station's other two steps wait for the
  // tween to start and to complete.
  station.JerkCurrentCane();
  // The callbacks run after this method has returned, so they hold their own Ref and not the local
  // reference.
  Ref<SugarCaneMachine> self(station);
  // scaleVals needs at least one entry, as the first is the level to fill to.
  TweenLevel(station.scaleVals[0], *juice, station.timeToFill)
      .OnStart([self] { self->EnableDisableThings(true); })
      .OnComplete([self] { self->Guarded(&SugarCaneMachine::FillComplete); });
}

void GlassWithJuice::JuiceDown() {
  TweenLevel(0, *juice, 0);
}

void GlassWithJuice::EnableDisableObjects(bool temp) {
  // The extras are switched both ways, but the glass itself is only ever hidden here; passing true
  // does not show it.
  for (int i = 0; i < objectsToEnable.Count(); ++i) objectsToEnable[i]->SetActive(temp);
  if (temp) return;
  // Without the started_ test, a reset before Start would send the glass to a startposition not
  // yet taken.
  if (started_) transform().SetLocalPosition(startposition);
  gameObject().SetActive(false);
}

}  // namespace sc
