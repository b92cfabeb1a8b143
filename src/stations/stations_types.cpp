#include "stations/stations_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterStationsTypes(Registry& registry) {
  (void)registry;
}

}  // namespace sc
