#pragma once
// What widget a field gets in the inspector, read from the registry's FieldInfo (its C++ value
// type and what the registry knows of it), never from the field's name.
#include <string>

namespace sc {
struct FieldInfo;
struct PropertyInfo;
struct EnumInfo;
class Registry;
}  // namespace sc

namespace sc::view {

enum class FieldShape {
  Flag,
  Integer,
  Number,
  Vector,
  Rotation,  // Euler degrees, as scenes and queries write it
  Colour,
  Enumeration,
  Text,
  Reference,  // to an object or a component, by path
  Shown,      // read only: private, computed, a list, a record, a material
};

struct FieldKind {
  FieldShape shape = FieldShape::Shown;
  const EnumInfo* enumeration = nullptr;  // for Enumeration
};

FieldKind KindOf(const FieldInfo& field, const Registry& registry);
// An engine member (an object's active flag, its position, a component's enabled flag ...):
// from the kind the registry gives it; read only when it has no setter.
FieldKind KindOf(const PropertyInfo& property);

}  // namespace sc::view
