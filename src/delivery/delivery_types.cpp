/*
 * Registers the delivery types and then the setup rules for the zones. Those rules refer to
 * SimpleTriggerHandler by its type name, and the component is already registered when they are
 * added.
 */
#include "delivery/delivery_types.h"

#include "delivery/my_custom_trigger_manager.h"
#include "delivery/my_sugar_maker_trigger_manager.h"
#include "delivery/simple_trigger_handler.h"
#include "delivery/trigger_able_objects.h"
#include "platform/files/registry.h"

namespace sc {

// What the zones need around them (delivery_setup_rules.cpp).
void RegisterDeliverySetupRules(Registry& registry);

void RegisterDeliveryTypes(Registry& registry) {
  TriggerAbleObjects::Register(registry);
  SimpleTriggerHandler::Register(registry);
  MyCustomTriggerManager::Register(registry);
  MySugarMakerTriggerManager::Register(registry);
  RegisterDeliverySetupRules(registry);
}

}  // namespace sc
