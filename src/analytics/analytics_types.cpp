/*
 * Hands the registry to AnalyticEvents, which registers the analytics types itself.
 */
#include "analytics/analytics_types.h"

#include "analytics/analytic_events.h"
#include "platform/files/registry.h"

namespace sc {

void RegisterAnalyticsTypes(Registry& registry) {
  AnalyticEvents::Register(registry);
}

}  // namespace sc
