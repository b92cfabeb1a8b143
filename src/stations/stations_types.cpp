#include "stations/stations_types.h"

#include "platform/registry.h"
#include "stations/big_container_manager.h"
#include "stations/corn_peeling_script.h"
#include "stations/corn_script.h"
#include "stations/corn_trigger.h"
#include "stations/customer_cenimatic_manager.h"
#include "stations/egg_system_manager.h"
#include "stations/pop_cron_manager.h"

namespace sc {

void RegisterStationsTypes(Registry& registry) {
  PopCronManager::Register(registry);
  EggSystemManager::Register(registry);
  CornScript::Register(registry);
  CornTrigger::Register(registry);
  CornPeelingScript::Register(registry);
  BigContainerManager::Register(registry);
  CustomerCenimaticManager::Register(registry);
}

}  // namespace sc
