#include "machines/sugar_cane_machine.h"

#include "effects/auto_move_and_rotate.h"
#include "effects/pingpong_dissolve.h"
#include "machines/glass_with_juice.h"
#include "platform/particles.h"
#include "platform/registry.h"

namespace sc {

// The pools and both cursors are the station's own state: scenes read them, code writes them.
void SugarCaneMachine::Register(Registry& r) {
  using M = SugarCaneMachine;
  r.Component<M>("SugarCaneMachine")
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
      .Field("activateMachine", &M::activateMachine);
}

}  // namespace sc
