/*
 * Runs a juice press that fills a row of glasses one at a time. Start builds equal pools of hidden
 * glasses and cane pieces, and two cursors say which glass and which piece are in use. The cycle
 * has no update loop: each slide ends in a tween callback that runs the next step, while the
 * press's trigger and the end of a fill bring in the steps between. The steps take no glass as an
 * argument but read the cursors, so these may change only between one glass's set-down and the
 * next glass's slide.
 */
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
  // The quoted field names also serve fault reports: Spawn's callers pass "finalPointsAfterJuice"
  // and JerkCurrentCane passes "sugarCane", so a renamed field has to be changed there too.
  r.Component<M>("SugarCaneMachine")
      .Describe("The sugarcane juice machine: crushes canes and fills glasses with juice.")
      .Field("sugarCane", &M::sugarCane)
      .Doc(
          "The template of the cane piece that rises into the press; it dissolves and plays "
          "\"Jerk\" on its AnimationController as the juice runs.")
      .Private("_currentSugarCane", &M::_currentSugarCane)
      .Doc("The cane piece in the press now.")
      .Private("spawnedSugarCanes", &M::spawnedSugarCanes)
      .Doc("The pool of cane pieces, one per glass, made hidden under the station at Start.")
      .Private("spawnedSugarCaneCounter", &M::spawnedSugarCaneCounter)
      .Doc("The cane piece (and entry of sugarCanes) the next rise uses; wraps after the last.")
      .Field("yValue", &M::yValue)
      .Doc("The world height a cane piece rises to in the press; the farm uses 2.2.")
      .Field("startValue", &M::startValue)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("time", &M::time)
      .Doc("Seconds a cane piece takes to rise to yValue; the farm uses 1.2.")
      .Field("_spawnPoint", &M::_spawnPoint)
      .Doc("Where the cane pieces are made and each rise starts.")
      .Field("glass", &M::glass)
      .Doc("The template of a glass.")
      .Private("glassWithJuices", &M::glassWithJuices)
      .Doc("The pool of glasses, one per set-down place, made hidden at Start.")
      .Field("glassSpawnPoint", &M::glassSpawnPoint)
      .Doc("Where the glasses are made.")
      .Field("glassFinalPoint", &M::glassFinalPoint)
      .Doc("The place under the press a glass slides to before it fills.")
      .Field("finalPointsAfterJuice", &M::finalPointsAfterJuice)
      .Doc(
          "Where each full glass is set down, one per glass: their number is how many glasses "
          "(and cane pieces) the station makes and fills before it stops.")
      .Field("scaleVals", &M::scaleVals)
      .Doc(
          "Juice levels (vertical scales); a glass fills to the first. SetTimeArray writes four, "
          "_increaseVal apart.")
      .Field("_validate", &M::_validate)
      .Doc("When true, the editor's set-up step runs SetTimeArray.")
      .Private("_val", &M::_val)
      .Doc("The last level SetTimeArray wrote.")
      .Field("_increaseVal", &M::_increaseVal)
      .Doc("The step between the levels SetTimeArray writes; the farm uses 0.55.")
      .Field("timeToFill", &M::timeToFill)
      .Doc("Seconds a glass takes to fill, linearly; the farm uses 2.")
      .Field("glassMovementTime", &M::glassMovementTime)
      .Doc(
          "Seconds a glass takes to slide to the press or to its set-down place; the farm uses "
          "0.8.")
      .Private("spawnedGlassCounter", &M::spawnedGlassCounter)
      .Doc("The glass in the cycle now; the cycle stops after the last.")
      .Field("particles", &M::particles)
      .Doc("Emitters that play while a glass fills.")
      .Field("autoMoveAndRotates", &M::autoMoveAndRotates)
      .Doc("Moving parts of the press, switched on while a glass fills.")
      .Field("sugarCanes", &M::sugarCanes)
      .Doc("The canes waiting beside the station, one hidden as each piece rises into the press.")
      .Field("activateMachine", &M::activateMachine)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Op("SpawnSugarCanes", &M::SpawnSugarCanes)
      .Params({"counter"})
      .Doc("Adds counter hidden cane pieces to the pool, at _spawnPoint.")
      .Op("SpawnGlass", &M::SpawnGlass)
      .Params({"counter"})
      .Doc("Adds counter hidden glasses to the pool, at glassSpawnPoint.")
      .Op("MoveGlass", &M::MoveGlass)
      .Doc(
          "Starts the cycle for the current glass: it shows and slides under the press, then a "
          "cane piece rises.")
      .Op("ActivateSugarCane", &M::ActivateSugarCane)
      .Doc(
          "Hides the next waiting cane and raises its piece from _spawnPoint to yValue; the "
          "press's trigger starts the juice.")
      .Op("JuiceUp", &M::JuiceUp)
      .Doc("Fills the current glass; the press's trigger calls it when a piece arrives.")
      .Op("MoveGlassAfterJuiceUp", &M::MoveGlassAfterJuiceUp)
      .Doc(
          "After a second, slides the full glass to its set-down place, where its cap and straw "
          "drop and the next glass comes.")
      .Op("EnableDisableThings", &M::EnableDisableThings)
      .Params({"temp"})
      .Doc("Switches the moving parts and the emitters on (true) or off (false).")
      .Op("ScaleUpJuice", &M::ScaleUpJuice)
      .Params({"counter"})
      .Doc("Jerks the current cane; with counter below the count of scaleVals, starts the press.")
      .Op("DisableParticles", &M::DisableParticles)
      .Doc("Hides the current cane piece, stops the press and raises the next piece.")
      .Op("ResetSugarCaneMachine", &M::ResetSugarCaneMachine)
      .Doc(
          "Stops a run under way, empties and hides every glass, resets the cane pieces and "
          "starts the cycle again from the first.")
      .Op("SetTimeArray", &M::SetTimeArray)
      .Doc("Writes scaleVals afresh: four levels, each _increaseVal above the one before.")
      .NeedsReference("sugarCane", "the cane pieces are its copies")
      .NeedsReference("_spawnPoint", "the cane pieces are made and rise from there")
      .NeedsReference("glass", "the glasses are its copies")
      .NeedsReference("glassSpawnPoint", "the glasses are made there")
      .NeedsReference("glassFinalPoint", "a glass fills there");
}

namespace {

// `counter` inactive copies of a template at `at`, with the template's rotation, under the
// station.
template <class T>
void Spawn(SugarCaneMachine& station, const Ref<T>& templ, const Ref<Transform>& at,
           List<Ref<T>>& into, int counter, const char* countField) {
  const T& original = *templ;
  Vec3 position = at->position();
  // PoolRoom may allow fewer copies than asked for. The shortfall is reported against the field
  // that set the number, and the copies that do fit are still made.
  int room = PoolRoom(into.Count(), counter);
  if (room < counter) ReportFullPool(station, countField);
  for (int i = 0; i < room; ++i) {
    T& copy = AddCopy(station.scene(), into, original, position, original.transform().rotation(),
                      &station.transform());
    // Copies wait inactive until the cycle reaches them: SlideCurrentGlass shows a glass,
    // ActivateSugarCane a cane piece.
    copy.gameObject().SetActive(false);
  }
}

}  // namespace

void SugarCaneMachine::Start() {
  // One number sizes both pools, so glass i, cane piece i and set-down place i belong to the same
  // round.
  int n = finalPointsAfterJuice.Count();
  SpawnSugarCanes(n);
  SpawnGlass(n);
}

void SugarCaneMachine::OnValidate() {
  // With _validate off, levels typed in by hand stay as they are; with it on, SetTimeArray
  // replaces them.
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
  // The cursor is read when the slide is set up, so it must already point at the glass to move,
  // and Start must have filled the pool.
  GlassWithJuice& g = *glassWithJuices[spawnedGlassCounter];
  g.gameObject().SetActive(true);
  Ref<SugarCaneMachine> self(this);
  // The callback holds a Ref to the station and goes through Guarded, since it runs later, outside
  // the call that started the slide. The handle is returned so that a caller can still adjust the
  // tween, as MoveGlassAfterJuiceUp does with its delay.
  return scene().tweens().Move(g.transform(), to->position(), glassMovementTime).OnComplete([self] {
    self->Guarded(Then);
  });
}

void SugarCaneMachine::MoveGlass() {
  SlideCurrentGlass<&SugarCaneMachine::ActivateSugarCane>(glassFinalPoint);
}

void SugarCaneMachine::ActivateSugarCane() {
  // The waiting canes and the pool share one cursor, so sugarCanes needs an entry for each pooled
  // piece.
  sugarCanes[spawnedSugarCaneCounter]->SetActive(false);
  // Kept apart from the cursor because JerkCurrentCane, DisableParticles and GlassSetDown act on
  // the piece in the press through this reference.
  _currentSugarCane = spawnedSugarCanes[spawnedSugarCaneCounter];
  PingpongDissolve& cane = *_currentSugarCane;
  cane.gameObject().SetActive(true);
  // A pooled piece may still stand at the top from an earlier rise, so each rise sets it back to
  // the start first.
  cane.transform().SetPosition(_spawnPoint->position());
  // The press's trigger, not the end of the rise, decides when the juice starts.
  scene().tweens().MoveY(cane.transform(), yValue, time);
}

void SugarCaneMachine::JuiceUp() {
  // Takes the glass under the cursor, which stays on it until GlassSetDown moves on.
  glassWithJuices[spawnedGlassCounter]->JuiceUp();
}

void SugarCaneMachine::MoveGlassAfterJuiceUp() {
  // The full glass stands a second under the press before it moves on.
  SlideCurrentGlass<&SugarCaneMachine::GlassSetDown>(finalPointsAfterJuice[spawnedGlassCounter])
      .SetDelay(1);
}

void SugarCaneMachine::FillComplete() {
  // The press stops at once, while the glass itself still waits out its delay before it slides
  // away.
  EnableDisableThings(false);
  MoveGlassAfterJuiceUp();
}

void SugarCaneMachine::GlassSetDown() {
  GlassWithJuice& g = *glassWithJuices[spawnedGlassCounter];
  // Both are dereferenced here, so the glass template needs its cap and its straw assigned.
  // ActivateGlass gets each one twice, as a transform and as its game object.
  Transform& cap = *g.cap;
  Transform& straw = *g.straw;
  ParticleManager::instance(scene())->ActivateGlass(
      g.cap, g.straw, Ref<GameObject>(cap.gameObject()), Ref<GameObject>(straw.gameObject()));
  // The last glass: the station has finished, its last cane stays in the press.
  if (spawnedGlassCounter >= finalPointsAfterJuice.Count() - 1) return;
  // The cursor has to move before MoveGlass, which slides whatever glass it points at. With three
  // places, the set-downs at 0 and 1 come this far, and the one at 2 has already returned above.
  ++spawnedGlassCounter;
  _currentSugarCane->gameObject().SetActive(false);
  // The piece cursor wraps where the glass cursor stops: with three pieces it runs 0, 1, 2 and
  // then 0 again.
  spawnedSugarCaneCounter = (spawnedSugarCaneCounter + 1) % spawnedSugarCanes.Count();
  MoveGlass();
}

void SugarCaneMachine::EnableDisableThings(bool temp) {
  // Moving parts and emitters are switched together here, so the start of a fill, its end and a
  // reset cannot leave one half running without the other.
  for (int i = 0; i < autoMoveAndRotates.Count(); ++i) autoMoveAndRotates[i]->SetEnabled(temp);
  PlayAll(particles, temp);
}

void SugarCaneMachine::Guarded(void (SugarCaneMachine::*step)()) {
  // Guard is given the station as the component at work, so a fault thrown inside the step is
  // reported as the station's own.
  scene().Guard(this, [this, step] { (this->*step)(); });
}

void SugarCaneMachine::JerkCurrentCane() {
  GameObject& cane = _currentSugarCane->gameObject();
  auto* anim = cane.GetComponent<AnimationController>();
  if (!anim) {
    // A cane without a controller costs only the animation: the fault is reported and the caller
    // carries on. A controller without a "Jerk" state is harsher, as Play throws a SceneFault.
    scene().ReportFault("the cane " + cane.Path() + " has no AnimationController to play \"Jerk\"",
                        *this, "sugarCane");
    return;
  }
  anim->Play("Jerk");
}

void SugarCaneMachine::ScaleUpJuice(int counter) {
  JerkCurrentCane();
  // The cane jerks for any counter, but the press starts only below the number of levels: with
  // four levels, 0 to 3 start it and 4 does not.
  if (counter < scaleVals.Count()) EnableDisableThings(true);
}

void SugarCaneMachine::DisableParticles() {
  _currentSugarCane->gameObject().SetActive(false);
  EnableDisableThings(false);
  ActivateSugarCane();
}

void SugarCaneMachine::ResetSugarCaneMachine() {
  // Running tweens are stopped first; otherwise a slide, rise or fill still under way could write
  // over the values reset below.
  StopRun();
  for (int i = 0; i < glassWithJuices.Count(); ++i) {
    GlassWithJuice& g = *glassWithJuices[i];
    g.EnableDisableObjects(false);
    g.JuiceDown();
  }
  for (int i = 0; i < spawnedSugarCanes.Count(); ++i) spawnedSugarCanes[i]->ResetMe();
  // With both cursors at 0, the next MoveGlass begins with the first glass and the first piece.
  spawnedSugarCaneCounter = 0;
  spawnedGlassCounter = 0;
}

void SugarCaneMachine::StopRun() {
  Tweens& tweens = scene().tweens();
  // Remembers whether any juice tween was cut off, as only then are the moving parts switched off
  // below.
  bool filling = false;
  // The whole pool is walked rather than just the glass under the cursor, so the result does not
  // depend on how far the run had come.
  for (int i = 0; i < glassWithJuices.Count(); ++i) {
    GlassWithJuice& g = *glassWithJuices[i];
    tweens.Kill(g.gameObject().handle());
    // The juice has tweens of its own, apart from the glass's slide, and may be unassigned. Kill
    // stands before the || on purpose: with filling first, a true value would skip the call and
    // leave the later glasses' fills running.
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
  // Starting from 0 makes repeated calls give the same levels instead of climbing further. With
  // _increaseVal at 0.55 they are 0.55, 1.1, 1.65 and 2.2, and _val ends at 2.2.
  _val = 0;
  scaleVals = List<float>(4);
  for (int i = 0; i < scaleVals.Count(); ++i) {
    _val += _increaseVal;
    scaleVals[i] = _val;
  }
}

}  // namespace sc
