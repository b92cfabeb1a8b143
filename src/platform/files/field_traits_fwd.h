#pragma once
// The names of field_traits.h without the JSON library, for a header that specialises
// FieldTraits beside its own type: its includers do not all read or write JSON.
#include <nlohmann/json_fwd.hpp>

namespace sc {

using Json = nlohmann::json;
class HandleMap;
class ValueContext;
class ReadContext;

template <class T>
struct FieldTraits;

}  // namespace sc
