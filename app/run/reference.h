#pragma once
// The component reference, read from the registry: `sugarcorn types` (every component type by
// folder), `sugarcorn describe TYPE` (its fields with kind, default and whether a scene sets
// them, its properties with kind and whether a script sets them, its records' fields, its
// operations with their parameters), and docs/components.md,
// the same data as one page. The page is generated, never edited: a test compares it with the
// registry.
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sc {

class Registry;
struct TypeInfo;

// Each field's value on a fresh component, as the trace writes it (references read null;
// computed values need a scene and have none).
std::map<std::string, nlohmann::json> FreshDefaults(const Registry& r, const TypeInfo& t);

void WriteTypeList(const Registry& registry, std::ostream& out);

// False (and a message with the nearest names on `err`) when no type has that name.
bool DescribeType(const Registry& registry, const std::string& name, std::ostream& out,
                  std::ostream& err);

// docs/components.md.
std::string ComponentsPage(const Registry& registry);

// What the reference lacks: a type without its one-line description, an operation whose
// parameters have no names. Empty when the reference is whole.
std::vector<std::string> ReferenceGaps(const Registry& registry);

// What a designer could not learn from the reference: a field, record field, property or
// operation without its sentence (.Doc), a record or enumeration without a description, a type
// that states no set-up needs. Empty when every member says what it means.
std::vector<std::string> MeaningGaps(const Registry& registry);

}  // namespace sc
