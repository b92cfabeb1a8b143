#pragma once
// `set` steps: writing what a script path names (query_path.h) in a live scene. Built-ins go
// through the object or component; fields through the registry, as a scene file would set them,
// so references are written as {"ref": PATH} and enumerations by name.
#include <string>

#include "platform/files/field_traits.h"
#include "platform/files/query_path.h"

namespace sc {

class Scene;

// Writes `value`; returns why it could not (empty on success). `where` names the value in the
// script for messages ("steps[3].value").
std::string WriteQuery(Scene& scene, const QueryPath& path, const Json& value,
                       const std::string& where);

}  // namespace sc
