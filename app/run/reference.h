#pragma once
// The component reference, read from the registry: `sugarcorn types` (every component type by
// folder), `sugarcorn describe TYPE` (its fields with kind, default and whether a scene sets
// them, its properties with kind and whether a script sets them, its records' fields, its
// operations with their parameters), and docs/components.md,
// the same data as one page. The page is generated, never edited: a test compares it with the
// registry.
#include <iosfwd>
#include <string>
#include <vector>

namespace sc {

class Registry;

void WriteTypeList(const Registry& registry, std::ostream& out);

// False (and a message with the nearest names on `err`) when no type has that name.
bool DescribeType(const Registry& registry, const std::string& name, std::ostream& out,
                  std::ostream& err);

// docs/components.md.
std::string ComponentsPage(const Registry& registry);

// What the reference lacks: a type without its one-line description, an operation whose
// parameters have no names. Empty when the reference is whole.
std::vector<std::string> ReferenceGaps(const Registry& registry);

}  // namespace sc
