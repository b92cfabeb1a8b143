/*
 * Hands one registry to the static Register of nine station component types in turn, so a single
 * call makes them all known to it.
 */
#include "stations/stations_types.h"

#include "platform/files/registry.h"
#include "stations/big_container_manager.h"
#include "stations/corn_peeling_script.h"
#include "stations/corn_script.h"
#include "stations/corn_trigger.h"
#include "stations/customer_cenimatic_manager.h"
#include "stations/egg_system_manager.h"
#include "stations/pop_corn_detector.h"
#include "stations/pop_cron_manager.h"
#include "stations/set_pop_corn_animator_clip.h"

namespace sc {

// A new station type needs both its header above and a line here; this call registers nothing by
// itself.
void RegisterStationsTypes(Registry& registry) {
  PopCronManager::Register(registry);
  PopCornDetector::Register(registry);
  SetPopCornAnimatorClip::Register(registry);
  EggSystemManager::Register(registry);
  CornScript::Register(registry);
  CornTrigger::Register(registry);
  CornPeelingScript::Register(registry);
  BigContainerManager::Register(registry);
  CustomerCenimaticManager::Register(registry);
}

}  // namespace sc
