#include "delivery/delivery_types.h"

#include "delivery/trigger_able_objects.h"
#include "platform/registry.h"

namespace sc {

void RegisterDeliveryTypes(Registry& registry) {
  TriggerAbleObjects::Register(registry);
}

}  // namespace sc
