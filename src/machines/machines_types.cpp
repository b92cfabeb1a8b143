#include "machines/machines_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterMachinesTypes(Registry& registry) {
  (void)registry;
}

}  // namespace sc
