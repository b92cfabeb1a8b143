#include "delivery/delivery_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterDeliveryTypes(Registry& registry) { (void)registry; }

}  // namespace sc
