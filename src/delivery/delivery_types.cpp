#include "delivery/delivery_types.h"

#include "delivery/simple_trigger_handler.h"
#include "delivery/trigger_able_objects.h"
#include "platform/registry.h"

namespace sc {

void RegisterDeliveryTypes(Registry& registry) {
  TriggerAbleObjects::Register(registry);
  SimpleTriggerHandler::Register(registry);
}

}  // namespace sc
