/*
 * Lays out the hidden items of the stack, steers sugarcane pickups to them and reveals trolleys.
 * Start makes both kinds of item, and each item's transform goes to the scene's particle manager
 * as a slot. UpdateTarget then picks one slot from the manager's list and points the sugarcane
 * pickups at it. The trolley side is separate: finished Custom crops are counted, and the count
 * decides when ActivateTrolley runs.
 */
#include "harvest/stack_maker.h"

#include <string>

#include "harvest/object_tweener.h"
#include "harvest/particle_manager.h"
#include "harvest/particle_script.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/copy_pool.h"

namespace sc {

namespace {

// Every corn stack holds this many items, one column.
constexpr int kCornItems = 100;
// The machine layout: rows of 6 items, 0.26 apart along -z, in layers 0.12 apart.
constexpr int kMachineRow = 6;
constexpr float kMachineRowStep = 0.26f;
constexpr float kMachineLayerStep = 0.12f;

}  // namespace

// The particle manager must have woken before this runs, since both calls use its instance without
// a check.
void StackMaker::Start() {
  SpawnSugarcane(spawnCounter);
  SpawnCorn(kCornItems);
}

// The key skips the crop counting: customCounter and MaxCounter stay as they were, but trollyIndex
// moves on.
void StackMaker::Update() {
  if (scene().input().GetKeyDown(Key::M)) ActivateTrolley();
}

// Lays items from spawnPoint on. On the character with val 0.2, 12 items sit 0 to 2.2 units above
// it. On a machine the same 12 make two layers of one row each, the second 0.12 higher. Any other
// state value makes nothing.
void StackMaker::SpawnSugarcane(int counter) {
  if (currentState != CurrentState::character && currentState != CurrentState::machine) return;
  ParticleManager& pm = *ParticleManager::instance(scene());
  Vec3 at = spawnPoint->position();
  // With 9,995 items held and 12 wanted, room is 5: five are made and the fault is reported. A
  // negative counter gives room 0 and no report, since 0 is not less than it.
  int room = PoolRoom(spawnedSugarcane.Count(), counter);
  if (room < counter) ReportFullStack("spawnCounter");
  for (int i = 0; i < room; ++i) {
    GameObject& item =
        scene().Instantiate(*sugarcane, at, sugarcane->transform().rotation(), &*sugarCaneParent);
    item.SetActive(false);
    // Slots are handed over in laying order, and UpdateTarget's index counts along the manager's
    // list, so this order decides which item is filled first.
    pm.finalTargetsSugarCane.push_back(Ref<Transform>(item.transform()));
    spawnedSugarcane.push_back(Ref<GameObject>(item));
    if (currentState == CurrentState::character) {
      at.y += val;
      continue;
    }
    ++_counterZAxis;
    // The first six items lie at z offsets 0 to -1.30. After the sixth the count returns to 0, z
    // goes back to the spawn point and y rises one layer, so the seventh lies right above the
    // first.
    if (_counterZAxis % kMachineRow != 0) {
      at.z -= kMachineRowStep;
    } else {
      _counterZAxis = 0;
      at.y += kMachineLayerStep;
      at.z = spawnPoint->position().z;
    }
  }
  // Pickups start with the first slot; without isStack this call changes nothing.
  UpdateTarget(0, CropType::SugarCane);
}

// Corn stands in one column in either state. With valCorn 0.15 the hundredth item is 99 steps up,
// 14.85 units above spawnPoint.
void StackMaker::SpawnCorn(int counter) {
  ParticleManager& pm = *ParticleManager::instance(scene());
  Vec3 at = spawnPoint->position();
  int room = PoolRoom(spawnedcorn.Count(), counter);
  // The fault names the list because corn has no designer-set count to point at.
  if (room < counter) ReportFullStack("spawnedcorn");
  for (int i = 0; i < room; ++i) {
    GameObject& item = scene().Instantiate(*corn, at, corn->transform().rotation(), &*cornParent);
    item.SetActive(false);
    pm.finalTargetsCorn.push_back(Ref<Transform>(item.transform()));
    spawnedcorn.push_back(Ref<GameObject>(item));
    at.y += valCorn;
  }
  UpdateTarget(0, CropType::Corn);
}

void StackMaker::ReportFullStack(const char* field) {
  scene().ReportFault(std::string("the stack holds at most ") + std::to_string(kMaxPoolCopies) +
                          " items of a kind; the rest were not made",
                      *this, field);
}

// Corn pickups keep the basket as their target: the crop a scene passes changes nothing.
void StackMaker::UpdateTarget(int index, CropType /*cropType*/) {
  // Without isStack the pickups keep the target they have. With it, index must name an existing
  // slot, as it is not checked here.
  ParticleManager& pm = *ParticleManager::instance(scene());
  if (!pm.isStack) return;
  Ref<Transform> slot = pm.finalTargetsSugarCane[index];
  for (int i = 0; i < pm._spawnedSugarCaneParticles.Count(); ++i) {
    // Pickups already in flight are redirected too, because they read their target on each step.
    pm._spawnedSugarCaneParticles[i]->target = slot;
  }
}

// With ValueToMod 3, the third, sixth and ninth crops each earn a reveal. The test for 0 comes
// first to avoid a division by zero. MaxCounter goes on rising past the number of trolleys, so
// with two trolleys the third earned reveal does nothing.
void StackMaker::ActiveTrolliesNow() {
  ++customCounter;
  if (ValueToMod == 0 || customCounter % ValueToMod != 0) return;
  ++MaxCounter;
  if (MaxCounter <= trollyes.Count()) ActivateTrolley();
}

// With three trolleys and trollyIndex 1, the first call scales trolley 0, the second trolleys 0
// and 1, the third all three; the index then stays at 3. Earlier trolleys are therefore scaled
// again on each call. The second bound in the loop keeps a designer-set index larger than the list
// from reading past its end.
void StackMaker::ActivateTrolley() {
  for (int i = 0; i < trollyIndex && i < trollyes.Count(); ++i) trollyes[i]->ScaleUpDown();
  if (trollyIndex != trollyes.Count()) ++trollyIndex;
}

void StackMaker::Register(Registry& r) {
  using S = CurrentState;
  r.Enum<S>("StackMaker.CurrentState", {{"machine", S::machine}, {"character", S::character}},
            "Where the stack stands: machine lays items in rows of 6 and layers on a machine; "
            "character piles them in one column on the character's back.");
  // The five required references are used by the spawning code without a null check. trollyes may
  // be empty: the loop in ActivateTrolley then has nothing to visit.
  r.Component<StackMaker>("StackMaker")
      .Describe("Builds the carried stack of crop models and reveals trolleys.")
      .Field("sugarcane", &StackMaker::sugarcane)
      .Doc("The template of one sugarcane item of the stack.")
      .Private("spawnedSugarcane", &StackMaker::spawnedSugarcane)
      .Doc("The sugarcane items made so far, hidden until their slot is reached.")
      .Field("sugarCaneParent", &StackMaker::sugarCaneParent)
      .Doc("Where the sugarcane items are made.")
      .Field("corn", &StackMaker::corn)
      .Doc("The template of one corn item of the stack.")
      .Private("spawnedcorn", &StackMaker::spawnedcorn)
      .Doc("The corn items made so far: 100 at Start, hidden until their slot is reached.")
      .Field("cornParent", &StackMaker::cornParent)
      .Doc("Where the corn items are made.")
      .Field("spawnPoint", &StackMaker::spawnPoint)
      .Doc("Where the first item of each kind sits; the rest pile up from it.")
      .Field("val", &StackMaker::val)
      .Doc(
          "In the character state: the height, in world units, between sugarcane items; the "
          "farm uses 0.2.")
      .Field("valCorn", &StackMaker::valCorn)
      .Doc("The height between corn items, in world units; the farm uses 0.15.")
      .Field("index", &StackMaker::index)
      .Doc("Kept from the designers' scenes; nothing reads it (the basket entry counts the slots).")
      .Private("_counterZAxis", &StackMaker::_counterZAxis)
      .Doc("In the machine state: items laid in the current row of 6.")
      .Field("spawnCounter", &StackMaker::spawnCounter)
      .Doc("How many sugarcane items Start makes; the farm uses 12.")
      .Field("currentState", &StackMaker::currentState)
      .Doc(
          "Where the stack stands, which sets its layout and how many pickups fill one sugarcane "
          "item (5 on the character, 2 on a machine).")
      .Field("trollyes", &StackMaker::trollyes)
      .Doc("The trolleys revealed as Custom crops are finished, in order.")
      .Field("trollyIndex", &StackMaker::trollyIndex)
      .Doc(
          "How many trolleys ActivateTrolley reveals (again) on its next call, before it counts "
          "one more; the farm starts at 1.")
      .Field("time", &StackMaker::time)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("easeType", &StackMaker::easeType)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Private("customCounter", &StackMaker::customCounter)
      .Doc("Custom crops finished so far.")
      .Private("MaxCounter", &StackMaker::MaxCounter)
      .Doc("Trolley reveals earned so far; past the number of trolleys none follow.")
      .Field("ValueToMod", &StackMaker::ValueToMod)
      .Doc("How many Custom crops earn one trolley reveal; 0 earns none. The farm uses 1.")
      .Op("SpawnSugarcane", &StackMaker::SpawnSugarcane)
      .Params({"counter"})
      .Doc(
          "Makes counter more hidden sugarcane items in the state's layout and hands their slots "
          "to the particle manager.")
      .Op("SpawnCorn", &StackMaker::SpawnCorn)
      .Params({"counter"})
      .Doc("Makes counter more hidden corn items in a column and hands their slots on.")
      .Op("UpdateTarget", &StackMaker::UpdateTarget)
      .Params({"index", "cropType"})
      .Doc(
          "With the particle manager's isStack, sends every sugarcane pickup to sugarcane slot "
          "index (cropType is not read: corn keeps the basket).")
      .Op("ActiveTrolliesNow", &StackMaker::ActiveTrolliesNow)
      .Doc(
          "Counts one finished Custom crop; every ValueToMod-th reveals trolleys, while any "
          "remain.")
      .Op("ActivateTrolley", &StackMaker::ActivateTrolley)
      .Doc(
          "Reveals the first trollyIndex trolleys and counts one more for next time; the M key "
          "calls it too.")
      .NeedsReference("sugarcane", "the stack's sugarcane items are its copies")
      .NeedsReference("sugarCaneParent", "the sugarcane items are made under it")
      .NeedsReference("corn", "the stack's corn items are its copies")
      .NeedsReference("cornParent", "the corn items are made under it")
      .NeedsReference("spawnPoint", "the items pile up from it");
}

}  // namespace sc
