#include "machines/big_sugar_maker_machine.h"

#include "machines/sugar_block_script.h"
#include "platform/registry.h"
#include "platform/renderer.h"

namespace sc {

void BigSugarMakerMachine::Register(Registry& r) {
  using M = BigSugarMakerMachine;
  r.Component<M>("BigSugarMakerMachine")
      .Field("scrollSpeed", &M::scrollSpeed)
      .Field("rend", &M::rend)
      .Field("parentSugarBlocks", &M::parentSugarBlocks)
      .Field("spawnPoint", &M::spawnPoint)
      .Field("forwardPath", &M::forwardPath)
      .Field("sugarBlock", &M::sugarBlock)
      .Private("spawnedSugarBlocks", &M::spawnedSugarBlocks)
      .Private("currentSugarBlockIndex", &M::currentSugarBlockIndex)
      .Field("sugarBlockSpawnCounter", &M::sugarBlockSpawnCounter)
      .Field("sugarBlockActivationDelay", &M::sugarBlockActivationDelay)
      .Field("parentSugarBars", &M::parentSugarBars)
      .Field("forwardPathSugarBar", &M::forwardPathSugarBar)
      .Field("startPointsSugarBars", &M::startPointsSugarBars)
      .Field("SugarBar", &M::SugarBar)
      .Private("spawnedSugarBars", &M::spawnedSugarBars)
      .Private("currentSugarBarIndex", &M::currentSugarBarIndex)
      .Field("SugarBarSpawnCounter", &M::SugarBarSpawnCounter)
      .Field("speed", &M::speed);
}

}  // namespace sc
