/*
 * Picks the widget shape for a field or an engine member from its registered type. The default
 * FieldKind means Shown, so members that cannot be written leave first, and types nobody
 * recognises end there too. For an enum the registry's table is passed along, which lets the
 * widget list its names.
 */
#include "viewer/field_kind.h"

#include <cstdint>
#include <string>
#include <typeindex>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/files/registry.h"

namespace sc::view {

namespace {

// Types are compared exactly, so an enum with an int base is no integer here and goes on to
// FindEnum.
bool IsInteger(std::type_index t) {
  return t == typeid(int) || t == typeid(int64_t) || t == typeid(unsigned) ||
         t == typeid(uint64_t) || t == typeid(int16_t) || t == typeid(uint16_t) ||
         t == typeid(int8_t) || t == typeid(uint8_t);
}

}  // namespace

FieldKind KindOf(const FieldInfo& field, const Registry& registry) {
  // typeid(void) marks an unset type, here and for refType below.
  if (!field.isPublic || !field.write || field.elementType != typeid(void)) return {};
  std::type_index t = field.valueType;
  if (t == typeid(bool)) return {FieldShape::Flag};
  if (IsInteger(t)) return {FieldShape::Integer};
  if (t == typeid(float) || t == typeid(double)) return {FieldShape::Number};
  if (t == typeid(Vec3)) return {FieldShape::Vector};
  if (t == typeid(Quat)) return {FieldShape::Rotation};
  if (t == typeid(Color)) return {FieldShape::Colour};
  if (t == typeid(std::string)) return {FieldShape::Text};
  // Only the pointer is kept, so the table must outlive the FieldKind.
  if (const EnumInfo* e = registry.FindEnum(t)) return {FieldShape::Enumeration, e};
  if (field.refType != typeid(void) || t == typeid(Ref<GameObject>) ||
      t == typeid(Ref<Transform>)) {
    return {FieldShape::Reference};
  }
  return {};
}

FieldKind KindOf(const PropertyInfo& property) {
  if (!property.write) return {};
  switch (property.kind.kind) {
    case ValueKind::Flag:
      return {FieldShape::Flag};
    case ValueKind::Number:
      return {FieldShape::Number};
    case ValueKind::Text:
      return {FieldShape::Text};
    case ValueKind::Rotation:
      return {FieldShape::Rotation};
    // The vector widget has three numbers; other sizes are shown.
    case ValueKind::Vector:
      return property.kind.size == 3 ? FieldKind{FieldShape::Vector} : FieldKind{};
    default:
      return {};
  }
}

}  // namespace sc::view
