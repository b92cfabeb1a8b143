#pragma once
// The sugar maker's trigger volumes: a piece that is not arriving (its isComing clear) runs
// its dissolve in the culling role and its inverted-mask dissolve in the bar-making role; the
// cube-making role does nothing. Arriving pieces pass untouched; leaving has no effect.
#include "platform/core/component.h"

namespace sc {

class Registry;

class MySugarMakerTriggerManager : public Component {
 public:
  enum class MachineTypes { Culling = 0, BarMaker = 1, CubeMaker = 2 };

  MachineTypes machineTypes = MachineTypes::Culling;

  static void Register(Registry& r);

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sc
