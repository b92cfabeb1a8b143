#include "harvest/stack_maker.h"

#include <string>

#include "harvest/object_tweener.h"
#include "harvest/particle_manager.h"
#include "harvest/particle_script.h"
#include "platform/copy_pool.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc {

namespace {

// Every corn stack holds this many items, one column.
constexpr int kCornItems = 100;
// The machine layout: rows of 6 items, 0.26 apart along -z, in layers 0.12 apart.
constexpr int kMachineRow = 6;
constexpr float kMachineRowStep = 0.26f;
constexpr float kMachineLayerStep = 0.12f;

}  // namespace

void StackMaker::Start() {
  SpawnSugarcane(spawnCounter);
  SpawnCorn(kCornItems);
}

void StackMaker::Update() {
  if (scene().input().GetKeyDown(Key::M)) ActivateTrolley();
}

void StackMaker::SpawnSugarcane(int counter) {
  if (currentState != CurrentState::character && currentState != CurrentState::machine) return;
  ParticleManager& pm = *ParticleManager::instance(scene());
  Vec3 at = spawnPoint->position();
  int room = PoolRoom(spawnedSugarcane.Count(), counter);
  if (room < counter) ReportFullStack("spawnCounter");
  for (int i = 0; i < room; ++i) {
    GameObject& item =
        scene().Instantiate(*sugarcane, at, sugarcane->transform().rotation(), &*sugarCaneParent);
    item.SetActive(false);
    pm.finalTargetsSugarCane.push_back(Ref<Transform>(item.transform()));
    spawnedSugarcane.push_back(Ref<GameObject>(item));
    if (currentState == CurrentState::character) {
      at.y += val;
      continue;
    }
    ++_counterZAxis;
    if (_counterZAxis % kMachineRow != 0) {
      at.z -= kMachineRowStep;
    } else {
      _counterZAxis = 0;
      at.y += kMachineLayerStep;
      at.z = spawnPoint->position().z;
    }
  }
  UpdateTarget(0, CropType::SugarCane);
}

void StackMaker::SpawnCorn(int counter) {
  ParticleManager& pm = *ParticleManager::instance(scene());
  Vec3 at = spawnPoint->position();
  int room = PoolRoom(spawnedcorn.Count(), counter);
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
  ParticleManager& pm = *ParticleManager::instance(scene());
  if (!pm.isStack) return;
  Ref<Transform> slot = pm.finalTargetsSugarCane[index];
  for (int i = 0; i < pm._spawnedSugarCaneParticles.Count(); ++i) {
    pm._spawnedSugarCaneParticles[i]->target = slot;
  }
}

void StackMaker::ActiveTrolliesNow() {
  ++customCounter;
  if (ValueToMod == 0 || customCounter % ValueToMod != 0) return;
  ++MaxCounter;
  if (MaxCounter <= trollyes.Count()) ActivateTrolley();
}

void StackMaker::ActivateTrolley() {
  for (int i = 0; i < trollyIndex && i < trollyes.Count(); ++i) trollyes[i]->ScaleUpDown();
  if (trollyIndex != trollyes.Count()) ++trollyIndex;
}

void StackMaker::Register(Registry& r) {
  using S = CurrentState;
  r.Enum<S>("StackMaker.CurrentState", {{"machine", S::machine}, {"character", S::character}});
  r.Component<StackMaker>("StackMaker")
      .Describe("Builds the carried stack of crop models and reveals trolleys.")
      .Field("sugarcane", &StackMaker::sugarcane)
      .Private("spawnedSugarcane", &StackMaker::spawnedSugarcane)
      .Field("sugarCaneParent", &StackMaker::sugarCaneParent)
      .Field("corn", &StackMaker::corn)
      .Private("spawnedcorn", &StackMaker::spawnedcorn)
      .Field("cornParent", &StackMaker::cornParent)
      .Field("spawnPoint", &StackMaker::spawnPoint)
      .Field("val", &StackMaker::val)
      .Field("valCorn", &StackMaker::valCorn)
      .Field("index", &StackMaker::index)
      .Private("_counterZAxis", &StackMaker::_counterZAxis)
      .Field("spawnCounter", &StackMaker::spawnCounter)
      .Field("currentState", &StackMaker::currentState)
      .Field("trollyes", &StackMaker::trollyes)
      .Field("trollyIndex", &StackMaker::trollyIndex)
      .Field("time", &StackMaker::time)
      .Field("easeType", &StackMaker::easeType)
      .Private("customCounter", &StackMaker::customCounter)
      .Private("MaxCounter", &StackMaker::MaxCounter)
      .Field("ValueToMod", &StackMaker::ValueToMod)
      .Op("SpawnSugarcane", &StackMaker::SpawnSugarcane)
      .Params({"counter"})
      .Op("SpawnCorn", &StackMaker::SpawnCorn)
      .Params({"counter"})
      .Op("UpdateTarget", &StackMaker::UpdateTarget)
      .Params({"index", "cropType"})
      .Op("ActiveTrolliesNow", &StackMaker::ActiveTrolliesNow)
      .Op("ActivateTrolley", &StackMaker::ActivateTrolley);
}

}  // namespace sc
