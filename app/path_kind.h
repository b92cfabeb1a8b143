#pragma once
// What kind of value a script path reads, as far as the registry tells before the run, so that
// `"equals": 3` against a text is caught when the script is read, not when the step runs.
// Paths whose kind only the scene knows (a material's property, a list of records' entries
// deep inside) read as Unknown and are not checked.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/value_kind.h"

namespace sc {

class Registry;
struct QueryPath;
using Json = nlohmann::json;

// The registry's vocabulary of kinds (value_kind.h).
using PathKind = ValueKind;

PathKind KindOfPath(const QueryPath& path, const Registry& registry);

// What kind a JSON value is, in a designer's words ("a number", "a text").
std::string KindOfValue(const Json& value);

// Why `value` cannot be what a path of `kind` reads (empty when it can, or when unknown).
// Null always fits: a path that leads nowhere reads null.
std::string KindsDiffer(const PathKind& kind, const Json& value);
// Why a value read and a wanted value can never compare (a text and a number, say); empty
// when they are of one kind, or either is null.
std::string KindsDiffer(const Json& value, const Json& wanted);

}  // namespace sc
