#include "machines/sugar_cane_machine.h"

#include "effects/auto_move_and_rotate.h"
#include "effects/pingpong_dissolve.h"
#include "harvest/particle_manager.h"
#include "machines/glass_with_juice.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"
#include "platform/motion/copy_pool.h"
#include "platform/motion/tween.h"
#include "platform/view/particles.h"

namespace sc {

// The pools and both cursors are the station's own state: scenes read them, code writes them.
void SugarCaneMachine::Register(Registry& r) {
  using M = SugarCaneMachine;
  r.Component<M>("SugarCaneMachine")
      .Describe("The sugarcane juice machine: crushes canes and fills glasses with juice.")
      .Field("sugarCane", &M::sugarCane)
      .Private("_currentSugarCane", &M::_currentSugarCane)
      .Private("spawnedSugarCanes", &M::spawnedSugarCanes)
      .Private("spawnedSugarCaneCounter", &M::spawnedSugarCaneCounter)
      .Field("yValue", &M::yValue)
      .Field("startValue", &M::startValue)
      .Field("time", &M::time)
      .Field("_spawnPoint", &M::_spawnPoint)
      .Field("glass", &M::glass)
      .Private("glassWithJuices", &M::glassWithJuices)
      .Field("glassSpawnPoint", &M::glassSpawnPoint)
      .Field("glassFinalPoint", &M::glassFinalPoint)
      .Field("finalPointsAfterJuice", &M::finalPointsAfterJuice)
      .Field("scaleVals", &M::scaleVals)
      .Field("_validate", &M::_validate)
      .Private("_val", &M::_val)
      .Field("_increaseVal", &M::_increaseVal)
      .Field("timeToFill", &M::timeToFill)
      .Field("glassMovementTime", &M::glassMovementTime)
      .Private("spawnedGlassCounter", &M::spawnedGlassCounter)
      .Field("particles", &M::particles)
      .Field("autoMoveAndRotates", &M::autoMoveAndRotates)
      .Field("sugarCanes", &M::sugarCanes)
      .Field("activateMachine", &M::activateMachine)
      .Op("SpawnSugarCanes", &M::SpawnSugarCanes)
      .Params({"counter"})
      .Op("SpawnGlass", &M::SpawnGlass)
      .Params({"counter"})
      .Op("MoveGlass", &M::MoveGlass)
      .Op("ActivateSugarCane", &M::ActivateSugarCane)
      .Op("JuiceUp", &M::JuiceUp)
      .Op("MoveGlassAfterJuiceUp", &M::MoveGlassAfterJuiceUp)
      .Op("EnableDisableThings", &M::EnableDisableThings)
      .Params({"temp"})
      .Op("ScaleUpJuice", &M::ScaleUpJuice)
      .Params({"counter"})
      .Op("DisableParticles", &M::DisableParticles)
      .Op("ResetSugarCaneMachine", &M::ResetSugarCaneMachine)
      .Op("SetTimeArray", &M::SetTimeArray);
}

namespace {

// `counter` inactive copies of a template at `at`, with the template's rotation, under the
// station.
template <class T>
void Spawn(SugarCaneMachine& station, const Ref<T>& templ, const Ref<Transform>& at,
           List<Ref<T>>& into, int counter, const char* countField) {
  const T& original = *templ;
  Vec3 position = at->position();
  int room = PoolRoom(into.Count(), counter);
  if (room < counter) ReportFullPool(station, countField);
  for (int i = 0; i < room; ++i) {
    T& copy = AddCopy(station.scene(), into, original, position, original.transform().rotation(),
                      &station.transform());
    copy.gameObject().SetActive(false);
  }
}

}  // namespace

void SugarCaneMachine::Start() {
  int n = finalPointsAfterJuice.Count();
  SpawnSugarCanes(n);
  SpawnGlass(n);
}

void SugarCaneMachine::OnValidate() {
  if (_validate) SetTimeArray();
}

void SugarCaneMachine::SpawnSugarCanes(int counter) {
  Spawn(*this, sugarCane, _spawnPoint, spawnedSugarCanes, counter, "finalPointsAfterJuice");
}

void SugarCaneMachine::SpawnGlass(int counter) {
  Spawn(*this, glass, glassSpawnPoint, glassWithJuices, counter, "finalPointsAfterJuice");
}

// Glass g is shown and slides to `to`; `Then` runs on arrival.
template <void (SugarCaneMachine::*Then)()>
TweenHandle SugarCaneMachine::SlideCurrentGlass(const Ref<Transform>& to) {
  GlassWithJuice& g = *glassWithJuices[spawnedGlassCounter];
  g.gameObject().SetActive(true);
  Ref<SugarCaneMachine> self(this);
  return scene().tweens().Move(g.transform(), to->position(), glassMovementTime).OnComplete([self] {
    self->Guarded(Then);
  });
}

void SugarCaneMachine::MoveGlass() {
  SlideCurrentGlass<&SugarCaneMachine::ActivateSugarCane>(glassFinalPoint);
}

void SugarCaneMachine::ActivateSugarCane() {
  sugarCanes[spawnedSugarCaneCounter]->SetActive(false);
  _currentSugarCane = spawnedSugarCanes[spawnedSugarCaneCounter];
  PingpongDissolve& cane = *_currentSugarCane;
  cane.gameObject().SetActive(true);
  cane.transform().SetPosition(_spawnPoint->position());
  // The press's trigger, not the end of the rise, decides when the juice starts.
  scene().tweens().MoveY(cane.transform(), yValue, time);
}

void SugarCaneMachine::JuiceUp() {
  glassWithJuices[spawnedGlassCounter]->JuiceUp();
}

void SugarCaneMachine::MoveGlassAfterJuiceUp() {
  // The full glass stands a second under the press before it moves on.
  SlideCurrentGlass<&SugarCaneMachine::GlassSetDown>(finalPointsAfterJuice[spawnedGlassCounter])
      .SetDelay(1);
}

void SugarCaneMachine::FillComplete() {
  EnableDisableThings(false);
  MoveGlassAfterJuiceUp();
}

void SugarCaneMachine::GlassSetDown() {
  GlassWithJuice& g = *glassWithJuices[spawnedGlassCounter];
  Transform& cap = *g.cap;
  Transform& straw = *g.straw;
  ParticleManager::instance(scene())->ActivateGlass(
      g.cap, g.straw, Ref<GameObject>(cap.gameObject()), Ref<GameObject>(straw.gameObject()));
  // The last glass: the station has finished, its last cane stays in the press.
  if (spawnedGlassCounter >= finalPointsAfterJuice.Count() - 1) return;
  ++spawnedGlassCounter;
  _currentSugarCane->gameObject().SetActive(false);
  spawnedSugarCaneCounter = (spawnedSugarCaneCounter + 1) % spawnedSugarCanes.Count();
  MoveGlass();
}

void SugarCaneMachine::EnableDisableThings(bool temp) {
  for (int i = 0; i < autoMoveAndRotates.Count(); ++i) autoMoveAndRotates[i]->SetEnabled(temp);
  PlayAll(particles, temp);
}

void SugarCaneMachine::Guarded(void (SugarCaneMachine::*step)()) {
  scene().Guard(this, [this, step] { (this->*step)(); });
}

void SugarCaneMachine::JerkCurrentCane() {
  GameObject& cane = _currentSugarCane->gameObject();
  auto* anim = cane.GetComponent<AnimationController>();
  if (!anim) {
    scene().ReportFault("the cane " + cane.Path() + " has no AnimationController to play \"Jerk\"",
                        *this, "sugarCane");
    return;
  }
  anim->Play("Jerk");
}

void SugarCaneMachine::ScaleUpJuice(int counter) {
  JerkCurrentCane();
  if (counter < scaleVals.Count()) EnableDisableThings(true);
}

void SugarCaneMachine::DisableParticles() {
  _currentSugarCane->gameObject().SetActive(false);
  EnableDisableThings(false);
  ActivateSugarCane();
}

void SugarCaneMachine::ResetSugarCaneMachine() {
  StopRun();
  for (int i = 0; i < glassWithJuices.Count(); ++i) {
    GlassWithJuice& g = *glassWithJuices[i];
    g.EnableDisableObjects(false);
    g.JuiceDown();
  }
  for (int i = 0; i < spawnedSugarCanes.Count(); ++i) spawnedSugarCanes[i]->ResetMe();
  spawnedSugarCaneCounter = 0;
  spawnedGlassCounter = 0;
}

void SugarCaneMachine::StopRun() {
  Tweens& tweens = scene().tweens();
  bool filling = false;
  for (int i = 0; i < glassWithJuices.Count(); ++i) {
    GlassWithJuice& g = *glassWithJuices[i];
    tweens.Kill(g.gameObject().handle());
    if (Transform* juice = g.juice.get())
      filling = tweens.Kill(juice->gameObject().handle()) > 0 || filling;
  }
  for (int i = 0; i < spawnedSugarCanes.Count(); ++i) {
    tweens.Kill(spawnedSugarCanes[i]->gameObject().handle());
  }
  // A fill cut short never reaches the end that switches the moving parts off.
  if (filling) EnableDisableThings(false);
}

void SugarCaneMachine::SetTimeArray() {
  _val = 0;
  scaleVals = List<float>(4);
  for (int i = 0; i < scaleVals.Count(); ++i) {
    _val += _increaseVal;
    scaleVals[i] = _val;
  }
}

}  // namespace sc
