#include "viewer/field_kind.h"

#include <cstdint>
#include <string>
#include <typeindex>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace sc::view {

namespace {

bool IsInteger(std::type_index t) {
  return t == typeid(int) || t == typeid(int64_t) || t == typeid(unsigned) ||
         t == typeid(uint64_t) || t == typeid(int16_t) || t == typeid(uint16_t) ||
         t == typeid(int8_t) || t == typeid(uint8_t);
}

}  // namespace

FieldKind KindOf(const FieldInfo& field, const Registry& registry) {
  if (!field.isPublic || !field.write || field.elementType != typeid(void)) return {};
  std::type_index t = field.valueType;
  if (t == typeid(bool)) return {FieldShape::Flag};
  if (IsInteger(t)) return {FieldShape::Integer};
  if (t == typeid(float) || t == typeid(double)) return {FieldShape::Number};
  if (t == typeid(Vec3)) return {FieldShape::Vector};
  if (t == typeid(Quat)) return {FieldShape::Rotation};
  if (t == typeid(Color)) return {FieldShape::Colour};
  if (t == typeid(std::string)) return {FieldShape::Text};
  if (const EnumInfo* e = registry.FindEnum(t)) return {FieldShape::Enumeration, e};
  if (field.refType != typeid(void) || t == typeid(Ref<GameObject>) ||
      t == typeid(Ref<Transform>)) {
    return {FieldShape::Reference};
  }
  return {};
}

FieldKind BuiltinKind(const std::string& member) {
  if (member == "active") return {FieldShape::Flag};
  if (member == "rotation") return {FieldShape::Rotation};
  if (member == "position" || member == "localScale") return {FieldShape::Vector};
  return {};
}

}  // namespace sc::view
