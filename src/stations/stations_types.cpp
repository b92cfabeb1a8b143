#include "stations/stations_types.h"

#include "platform/registry.h"
#include "stations/egg_system_manager.h"
#include "stations/pop_cron_manager.h"

namespace sc {

void RegisterStationsTypes(Registry& registry) {
  PopCronManager::Register(registry);
  EggSystemManager::Register(registry);
}

}  // namespace sc
