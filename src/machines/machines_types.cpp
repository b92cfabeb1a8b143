#include "machines/machines_types.h"

#include "machines/liquid_scaler.h"
#include "machines/morpher.h"
#include "platform/registry.h"

namespace sc {

void RegisterMachinesTypes(Registry& registry) {
  LiquidScaler::Register(registry);
  Morpher::Register(registry);
}

}  // namespace sc
