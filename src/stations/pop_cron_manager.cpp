#include "stations/pop_cron_manager.h"

#include <algorithm>
#include <functional>

#include "effects/apply_force.h"
#include "platform/core/fault.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"
#include "platform/motion/spline.h"
#include "platform/physics/physics.h"
#include "platform/view/particles.h"

namespace sc {

namespace {

// A launched piece slows to a drift so its walker, not its fall, decides where it goes.
constexpr float kLaunchedDrag = 5;

template <class T>
T& Need(GameObject& piece, const List<Ref<GameObject>>& list, const char* what) {
  T* c = piece.GetComponent<T>();
  if (!c) throw SceneFault(piece.Path() + " has no " + what, &list);
  return *c;
}

}  // namespace

void PopCronManager::Start() {
  popCornPos = popCorn[0]->transform().position();
  cornInitialPos.clear();
  cornInitialPos.reserve(corns.size());
  for (int i = 0; i < corns.Count(); ++i)
    cornInitialPos.push_back(corns[i]->transform().position());
  recorded_ = true;
}

void PopCronManager::SetFire() {
  fireAnim->SetBool("Fire", true);
}

void PopCronManager::PlayLeftSmoke() {
  smokeRight->Stop();
  smokeLeft->Stop();
  smokeLeft->Play();
}

// The rise comes with the third puff on the right and every later one; the count lives as
// long as the component.
void PopCronManager::PlayRightSmoke() {
  smokeLeft->Stop();
  smokeRight->Play();
  ++count;
  if (count >= 3) RisePopCorn();
}

void PopCronManager::RisePopCorn() {
  popCornRise->SetBool("Rise", true);
}

void PopCronManager::PopCorns() {
  // Finished routines leave the list, so it holds only what a reset may have to stop.
  RoutineScheduler& routines = scene().routines();
  std::erase_if(popping_, [&](RoutineId id) { return !routines.IsRunning(id); });
  popping_.push_back(StartCoroutine(ActivePopCorn()));
}

void PopCronManager::StartPopcornStartAnim() {
  popCorneStartAnim->SetBool("Popcornstart", true);
}

void PopCronManager::CapMoveUp() {
  popCorneStartAnim->SetBool("Up", true);
}

void PopCronManager::CapRemove() {
  popCorneStartAnim->SetBool("Cooked", true);
}

// Both smokes start on top of whatever is running.
void PopCronManager::PopCornIdle() {
  popCorneStartAnim->SetBool("Idle", true);
  smokeLeft->Play();
  smokeRight->Play();
}

void PopCronManager::PopcornCooked() {
  smokeLeft->Stop();
  smokeRight->Stop();
  fireAnim->SetBool("Fire", false);
  StartCoroutine(PopCornSplineMove());
}

void PopCronManager::Bowl() {
  bowl->SetActive(false);
}

void PopCronManager::BowlCornParentChange() {
  cornGameObject->transform().SetParent(&cornParent->transform(), true);
}

Routine PopCronManager::ActivePopCorn() {
  return Pop(Ref<PopCronManager>(this));
}

Routine PopCronManager::PopCornSplineMove() {
  return Launch(Ref<PopCronManager>(this));
}

// Kernel i becomes piece i, one every `time` seconds; the last piece of the list never pops
// here. The lid's start is asked for from pop (N - 55) / 2 on, again at every later pop.
Routine PopCronManager::Pop(Ref<PopCronManager> self) {
  for (int i = 0; i < self->popCorn.Count() - 1;) {
    GameObject& piece = *self->popCorn[i];
    GameObject& kernel = *self->corns[i];
    piece.transform().SetPosition(kernel.transform().position());
    piece.SetActive(true);
    kernel.SetActive(false);
    if (i >= (self->popCorn.Count() - 55) / 2) self->StartPopcornStartAnim();
    co_await Wait(self->time);
    ++self->counter;
    ++i;
  }
}

// Each piece in turn is put on its path: walker on (if it still has one), no more throws,
// and a drag that lets the path lead.
Routine PopCronManager::Launch(Ref<PopCronManager> self) {
  for (int i = 0; i < self->popCorn.Count(); ++i) {
    GameObject& piece = *self->popCorn[i];
    if (SplineWalker* walker = LiveWalker(piece)) walker->SetEnabled(true);
    Need<ApplyForce>(piece, self->popCorn, "ApplyForce").SetEnabled(false);
    Need<RigidBody>(piece, self->popCorn, "RigidBody").drag = kLaunchedDrag;
    co_await Wait(self->popcornFlyTime);
  }
}

void PopCronManager::OnDisable() {
  popCorneStartAnim->SetBool("Restart", false);
  for (RoutineId id : popping_) StopCoroutine(id);
  popping_.clear();
  PutBack();
}

// The kernels back in the bowl where they started (hidden if they popped), the controllers
// back to rest, and every piece still listed back at the start, hidden and ready to be thrown.
// Pieces the detector took stay where they landed; "Idle", the smoke and the puff count stay.
void PopCronManager::PutBack() {
  for (int i = 0; i < corns.Count(); ++i) {
    Transform& kernel = corns[i]->transform();
    kernel.SetParent(&bowl->transform(), true);
    if (recorded_) kernel.SetPosition(cornInitialPos[i]);
  }
  bowl->SetActive(true);
  popCornRise->SetBool("Rise", false);
  fireAnim->SetBool("Fire", false);
  popCorneStartAnim->SetBool("Up", false);
  popCorneStartAnim->SetBool("Cooked", false);
  popCorneStartAnim->SetBool("Popcornstart", false);
  for (int i = 0; i < popCorn.Count(); ++i) {
    GameObject& piece = *popCorn[i];
    if (SplineWalker* walker = LiveWalker(piece)) walker->SetEnabled(false);
    Need<ApplyForce>(piece, popCorn, "ApplyForce").SetEnabled(true);
    if (recorded_) piece.transform().SetPosition(popCornPos);
    piece.SetActive(false);
  }
}

void PopCronManager::Register(Registry& r) {
  using P = PopCronManager;
  // Called by name, the two routines start afresh on this station.
  r.Component<P>("PopCronManager")
      .Describe("The popcorn maker station.")
      .Field("fireAnim", &P::fireAnim)
      .Doc("The flame's animation controller (flag Fire).")
      .Field("popCorneStartAnim", &P::popCorneStartAnim)
      .Doc("The pot's animation controller (flags Popcornstart, Up, Cooked, Idle, Restart).")
      .Field("popCornRise", &P::popCornRise)
      .Doc("The rising popcorn's animation controller (flag Rise).")
      .Field("corns", &P::corns)
      .Doc("The kernels in the bowl; kernel i turns into popCorn piece i when it pops.")
      .Field("popCorn", &P::popCorn)
      .Doc(
          "The popcorn pieces, each with an ApplyForce and a RigidBody and usually a SplineWalker; "
          "arrived pieces leave the list.")
      .Field("bowl", &P::bowl)
      .Doc(
          "The bowl object Bowl hides; the kernels go back under it when the station is switched "
          "off.")
      .Field("cornParent", &P::cornParent)
      .Doc("Where BowlCornParentChange puts cornGameObject.")
      .Field("cornGameObject", &P::cornGameObject)
      .Doc("The object BowlCornParentChange moves under cornParent.")
      .Field("smokeLeft", &P::smokeLeft)
      .Doc("The left smoke effect.")
      .Field("smokeRight", &P::smokeRight)
      .Doc("The right smoke effect; its third puff and every later one make the popcorn rise.")
      .Field("time", &P::time)
      .Doc("Seconds between two kernels popping.")
      .Field("popcornFlyTime", &P::popcornFlyTime)
      .Doc("Seconds between two pieces put on their paths when the popcorn is cooked.")
      .Private("cornInitialPos", &P::cornInitialPos)
      .Doc("Where each kernel stood at Start, for the reset.")
      .Private("popCornPos", &P::popCornPos)
      .Doc("Where the first piece stood at Start; every piece goes back there on reset.")
      .Private("count", &P::count)
      .Doc("Puffs of the right smoke so far.")
      .Private("counter", &P::counter)
      .Doc("Kernels popped so far.")
      .Private("once", &P::once)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Op("SetFire", &P::SetFire)
      .Doc("Lights the flame (Fire on).")
      .Op("PlayLeftSmoke", &P::PlayLeftSmoke)
      .Doc("Stops both smokes and starts the left one.")
      .Op("PlayRightSmoke", &P::PlayRightSmoke)
      .Doc(
          "Stops the left smoke and puffs the right one; from the third puff on the popcorn rises.")
      .Op("RisePopCorn", &P::RisePopCorn)
      .Doc("Makes the popcorn rise (Rise on).")
      .Op("PopCorns", &P::PopCorns)
      .Doc("Starts the popping: each kernel in turn, every time seconds, becomes its piece.")
      .Op("StartPopcornStartAnim", &P::StartPopcornStartAnim)
      .Doc("Starts the pot's lid (Popcornstart on).")
      .Op("CapMoveUp", &P::CapMoveUp)
      .Doc("Lifts the lid (Up on).")
      .Op("CapRemove", &P::CapRemove)
      .Doc("Takes the lid off (Cooked on).")
      .Op("PopCornIdle", &P::PopCornIdle)
      .Doc("Puts the pot at rest (Idle on) and starts both smokes.")
      .Op("PopcornCooked", &P::PopcornCooked)
      .Doc("Stops the smokes and the flame and puts each piece on its path in turn.")
      .Op("Bowl", &P::Bowl)
      .Doc("Hides the bowl.")
      .Op("BowlCornParentChange", &P::BowlCornParentChange)
      .Doc("Moves cornGameObject under cornParent, keeping where it stands.")
      .OpFn<>("ActivePopCorn", std::function<void(P&)>([](P& p) { p.PopCorns(); }))
      .Doc("The same as PopCorns.")
      .OpFn<>("PopCornSplineMove",
              std::function<void(P&)>([](P& p) { p.StartCoroutine(p.PopCornSplineMove()); }))
      .Doc(
          "Puts each piece on its path in turn, every popcornFlyTime seconds (as PopcornCooked "
          "does).")
      .NeedsReference("fireAnim", "the flame steps play on it")
      .NeedsReference("popCorneStartAnim", "the pot steps play on it")
      .NeedsReference("popCornRise", "the rise plays on it")
      .NeedsReference("bowl", "the kernels go back under it on reset")
      .NeedsReference("smokeLeft", "the smoke steps play it")
      .NeedsReference("smokeRight", "the smoke steps play it");
}

}  // namespace sc
