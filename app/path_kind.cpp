#include "path_kind.h"

#include <cstdint>
#include <typeindex>

#include "platform/math.h"
#include "platform/query_path.h"
#include "platform/registry.h"
#include "platform/scene_file_text.h"

namespace sc {

namespace {

bool IsInteger(std::type_index t) {
  // The fixed-width names cover only some of the built-in types: long and long long are distinct
  // even where they have the same size, so both are listed beside int64_t. bool is absent and gets
  // its own kind.
  static const std::type_index kIntegers[] = {
      typeid(int8_t),  typeid(uint8_t),       typeid(int16_t),   typeid(uint16_t),
      typeid(int32_t), typeid(uint32_t),      typeid(int64_t),   typeid(uint64_t),
      typeid(long),    typeid(unsigned long), typeid(long long), typeid(unsigned long long)};
  for (std::type_index i : kIntegers) {
    if (t == i) return true;
  }
  return false;
}

// The kind of a value of C++ type `t`; `describe` is the registry's words for it (references
// are told apart by those, their types being templates).
PathKind KindOfType(std::type_index t, const std::string& describe, const Registry& registry) {
  if (t == typeid(float) || t == typeid(double) || IsInteger(t)) return {PathKind::Number};
  if (t == typeid(bool)) return {PathKind::Flag};
  if (t == typeid(std::string)) return {PathKind::Text};
  if (t == typeid(Vec2)) return {PathKind::Vector, 2};
  if (t == typeid(Vec3)) return {PathKind::Vector, 3};
  if (t == typeid(Vec4) || t == typeid(Color)) return {PathKind::Vector, 4};
  if (t == typeid(Quat)) return {PathKind::Rotation};
  // Enum values count as texts, so a wanted value for one has to be a JSON string.
  if (registry.FindEnum(t)) return {PathKind::Text};
  if (registry.FindRecord(t)) return {PathKind::Record};
  if (describe.rfind("a reference", 0) == 0 || describe.rfind("a component reference", 0) == 0 ||
      describe.rfind("a material", 0) == 0)
    return {PathKind::Reference};
  return {};
}

constexpr std::string_view kParts = "xyzwrgba";

// Where a walk along a path's members has come: the kind read so far, and what the next step
// walks through (a field's type, or a list's entry type and the registry's words for it).
struct Step {
  PathKind kind;
  std::type_index type = typeid(void);
  std::type_index element = typeid(void);
  std::string describe;
};

// The first step into a field (of a component or of a record).
Step StepInto(const FieldInfo& f, const Registry& registry) {
  Step step;
  if (f.valueType == typeid(void)) {
    step.kind = f.readKind;  // computed: it says what it reads
  } else if (f.elementType != typeid(void)) {
    step.kind = {PathKind::List};
    step.element = f.elementType;
    step.describe = f.kind.rfind("a list of ", 0) == 0 ? f.kind.substr(10) : "";
  } else {
    step.kind = KindOfType(f.valueType, f.kind, registry);
    step.type = f.valueType;
  }
  return step;
}

// One member step further: a part of a vector, a list's count or entry, a record's field.
Step StepOn(const Step& at, const MemberStep& m, const Registry& registry) {
  Step step;
  if (at.kind.kind == PathKind::Vector || at.kind.kind == PathKind::Rotation) {
    bool part = m.name.size() == 1 && kParts.find(m.name[0]) != std::string_view::npos;
    if (part) step.kind = {PathKind::Number};
  } else if (at.kind.kind == PathKind::List) {
    if (m.name == "count") {
      step.kind = {PathKind::Number};
    } else if (m.isIndex()) {
      step.kind = KindOfType(at.element, at.describe, registry);
      step.type = at.element;
    }
  } else if (at.kind.kind == PathKind::Record && !m.isIndex()) {
    const RecordInfo* record = registry.FindRecord(at.type);
    if (const FieldInfo* f = record ? record->FindField(m.name) : nullptr) {
      step = StepInto(*f, registry);
    }
  }
  return step;
}

}  // namespace

PathKind KindOfPath(const QueryPath& path, const Registry& registry) {
  switch (path.kind) {
    case QueryPath::Kind::Settings:
    case QueryPath::Kind::TweensActive:
    case QueryPath::Kind::Time:
      return {PathKind::Number};
    case QueryPath::Kind::Material:
      return {};
    case QueryPath::Kind::Object:
      break;
  }
  if (path.members.empty()) return {PathKind::Reference};
  Step step;
  size_t next = 1;
  if (const PropertyInfo* p = PropertyOf(path)) {
    // A material's properties are the scene's: which kind each is, only it knows.
    if (p->kind.kind == PathKind::Material) return {};
    step.kind = p->kind;
    if (p->form == PropertyInfo::Form::Keyed) next = 2;
  } else if (!path.type) {
    return {};
  } else if (const FieldInfo* f = path.type->FindField(path.members[0].name)) {
    step = StepInto(*f, registry);
  }
  for (size_t i = next; i < path.members.size() && step.kind.kind != PathKind::Unknown; ++i) {
    step = StepOn(step, path.members[i], registry);
  }
  return step.kind;
}

std::string KindOfValue(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a flag";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a text";
  if (value.is_array()) return "a list of " + std::to_string(value.size());
  return "an object";
}

std::string KindsDiffer(const PathKind& kind, const Json& value) {
  if (value.is_null()) return "";
  bool fits = true;
  switch (kind.kind) {
    case PathKind::Unknown:
    case PathKind::Material:
      return "";
    case PathKind::Number:
      fits = value.is_number();
      break;
    case PathKind::Flag:
      fits = value.is_boolean();
      break;
    case PathKind::Text:
    case PathKind::Reference:
      fits = value.is_string();
      break;
    case PathKind::Vector:
    case PathKind::Rotation:
      fits = value.is_array() &&
             (kind.kind == PathKind::Rotation ? value.size() == 3 || value.size() == 4
                                              : value.size() == kind.size);
      for (size_t i = 0; fits && i < value.size(); ++i) fits = value[i].is_number();
      break;
    case PathKind::List:
      fits = value.is_array();
      break;
    case PathKind::Record:
      fits = value.is_object();
      break;
  }
  if (fits) return "";
  return "the kinds differ: the path reads " + kind.what() + ", and " + FoundText(value) + " is " +
         KindOfValue(value);
}

std::string KindsDiffer(const Json& value, const Json& wanted) {
  if (value.is_null() || wanted.is_null()) return "";
  // The JSON library keeps integers, unsigned integers and floats as separate types, so 1 and 1.0
  // would differ by type() alone. Lists match here whatever their lengths or entries.
  bool same = (value.is_number() && wanted.is_number()) ||
              (value.is_array() && wanted.is_array()) || value.type() == wanted.type();
  if (same) return "";
  return "the kinds differ: the value is " + KindOfValue(value) + ", the wanted value " +
         KindOfValue(wanted);
}

}  // namespace sc
