/*
 * Checks a set-up rule against the registered types, so its type must be registered first, then
 * stores it.
 */
#include "platform/files/setup_rules.h"

#include "platform/core/invariant.h"
#include "platform/files/registry.h"

namespace sc {

void Registry::AddSetupRule(SetupRule rule) {
  const TypeInfo* type = FindType(rule.type);
  if (!type) BrokenInvariant("a set-up rule for an unregistered type: " + rule.type);
  // TaggedObject rules are exempt because the set-up checks read their tag, not a field.
  if (rule.kind != SetupRule::Kind::TaggedObject && !type->FindField(rule.field))
    BrokenInvariant("a set-up rule for " + rule.type + "." + rule.field + ", which it lacks");
  if (rule.kind == SetupRule::Kind::Custom && !rule.check)
    BrokenInvariant("a custom set-up rule of " + rule.type + " without its check");
  setupRules_.push_back(std::move(rule));
}

}  // namespace sc
