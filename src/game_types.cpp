/*
 * Fills a registry with the engine's types and then each game folder's, every batch under its own
 * group name. GameRegistry wraps this in one shared, read-only copy for callers that don't build
 * their own.
 */
#include "game_types.h"

#include "analytics/analytics_types.h"
#include "delivery/delivery_types.h"
#include "effects/effects_types.h"
#include "game_common/game_common_types.h"
#include "game_flow/game_flow_types.h"
#include "harvest/harvest_types.h"
#include "machines/machines_types.h"
#include "platform/files/engine_types.h"
#include "platform/files/registry.h"
#include "stations/stations_types.h"

namespace sc {

void RegisterGameTypes(Registry& registry) {
  // SetGroup must come before the batch it labels, so a new folder needs both calls, in this
  // order.
  registry.SetGroup("platform");
  RegisterEngineTypes(registry);
  registry.SetGroup("game_common");
  RegisterGameCommonTypes(registry);
  registry.SetGroup("game_flow");
  RegisterGameFlowTypes(registry);
  registry.SetGroup("harvest");
  RegisterHarvestTypes(registry);
  registry.SetGroup("delivery");
  RegisterDeliveryTypes(registry);
  registry.SetGroup("machines");
  RegisterMachinesTypes(registry);
  registry.SetGroup("stations");
  RegisterStationsTypes(registry);
  registry.SetGroup("effects");
  RegisterEffectsTypes(registry);
  registry.SetGroup("analytics");
  RegisterAnalyticsTypes(registry);
  registry.SetGroup("");
}

const Registry& GameRegistry() {
  // A function-local static: the first call runs the lambda, once even with several threads, and
  // later calls return the same object.
  static const Registry registry = [] {
    Registry r;
    RegisterGameTypes(r);
    return r;
  }();
  return registry;
}

}  // namespace sc
