#pragma once
// JSON Schemas (draft 2020-12) of scene files and scripts, generated from the registry, so an
// editor completes and explains component types, fields, enumeration names and script steps
// while a designer types. `sugarcorn schema scene` and `sugarcorn schema script` print them.
#include <nlohmann/json.hpp>
#include <string>

namespace sc {

class Registry;

nlohmann::ordered_json SceneSchema(const Registry& registry);
nlohmann::ordered_json ScriptSchema(const Registry& registry);

// `sugarcorn schema WHICH`: 0 with the schema on `out`, 2 for an unknown WHICH.
int PrintSchema(const Registry& registry, const std::string& which, std::ostream& out,
                std::ostream& err);

}  // namespace sc
