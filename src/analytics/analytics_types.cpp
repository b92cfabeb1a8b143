#include "analytics/analytics_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterAnalyticsTypes(Registry& registry) { (void)registry; }

}  // namespace sc
