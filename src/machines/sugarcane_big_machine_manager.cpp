#include "machines/sugarcane_big_machine_manager.h"

#include "machines/big_sugarcane_script.h"
#include "platform/particles.h"
#include "platform/registry.h"

namespace sc {

void SugarcaneBigMachineManager::Register(Registry& r) {
  using M = SugarcaneBigMachineManager;
  r.Component<M>("SugarcaneBigMachineManager")
      .Field("sugarCaneObject", &M::sugarCaneObject)
      .Field("spawnPoint", &M::spawnPoint)
      .Field("baseSp", &M::baseSp)
      .Private("spawnedSugarCaneObjects", &M::spawnedSugarCaneObjects)
      .Field("parent", &M::parent)
      .Field("forwardPath", &M::forwardPath)
      .Field("sugarCaneObject2", &M::sugarCaneObject2)
      .Field("spawnPoint2", &M::spawnPoint2)
      .Private("spawnedSugarCaneObjects2", &M::spawnedSugarCaneObjects2)
      .Field("parent2", &M::parent2)
      .Field("forwardPath2", &M::forwardPath2)
      .Field("speed", &M::speed)
      .Field("delay", &M::delay)
      .Field("count", &M::count)
      .Field("Obj", &M::Obj)
      .Private("spawnedObjs", &M::spawnedObjs)
      .Field("spPoint", &M::spPoint)
      .Private("objsIndex", &M::objsIndex)
      .Field("parent3", &M::parent3)
      .Private("lastRandomNumber", &M::lastRandomNumber)
      .Private("prevRandomNo", &M::prevRandomNo)
      .Field("particleSystems", &M::particleSystems)
      .Private("index", &M::index);
}

}  // namespace sc
