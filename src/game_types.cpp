#include "game_types.h"

#include "analytics/analytics_types.h"
#include "delivery/delivery_types.h"
#include "effects/effects_types.h"
#include "game_common/game_common_types.h"
#include "game_flow/game_flow_types.h"
#include "harvest/harvest_types.h"
#include "machines/machines_types.h"
#include "platform/engine_types.h"
#include "platform/registry.h"
#include "stations/stations_types.h"

namespace sc {

void RegisterGameTypes(Registry& registry) {
  RegisterEngineTypes(registry);
  RegisterGameCommonTypes(registry);
  RegisterGameFlowTypes(registry);
  RegisterHarvestTypes(registry);
  RegisterDeliveryTypes(registry);
  RegisterMachinesTypes(registry);
  RegisterStationsTypes(registry);
  RegisterEffectsTypes(registry);
  RegisterAnalyticsTypes(registry);
}

}  // namespace sc
