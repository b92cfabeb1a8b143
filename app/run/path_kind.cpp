/*
 * Works out from the registry alone what kind of value a script path reads, and words the
 * complaint when a JSON value cannot be of that kind. KindOfPath settles the kind of the first
 * member, then walks the remaining ones, carrying the C++ type that the next step needs.
 * KindsDiffer compares such a kind, or a value already read, with the wanted value. Whatever
 * cannot be told becomes Unknown, which passes every check, so a gap in the registry costs a check
 * and does not refuse a script.
 */
#include "run/path_kind.h"

#include <cstdint>
#include <typeindex>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/particles.h"
#include "platform/query_path.h"
#include "platform/registry.h"
#include "platform/scene_file_text.h"

namespace sc {

namespace {

// The fixed-width names are aliases, and type_index tells long from long long even where both have
// 64 bits. Listing those two as well covers the one that int64_t does not stand for.
bool IsInteger(std::type_index t) {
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
  // An enumeration counts as text, so a wanted value for it must be a string.
  if (registry.FindEnum(t)) return {PathKind::Text};
  if (registry.FindRecord(t)) return {PathKind::Record};
  // rfind with position 0 tests only the start of the words, so a mention of a reference further
  // in does not count.
  if (describe.rfind("a reference", 0) == 0 || describe.rfind("a component reference", 0) == 0 ||
      describe.rfind("a material", 0) == 0)
    return {PathKind::Reference};
  return {};
}

// One of these letters after a vector or a rotation reads a single number; any other member there
// is Unknown.
constexpr std::string_view kParts = "xyzwrgba";

}  // namespace

// The words follow "the path reads" in KindsDiffer, so each is a noun phrase with its article. "a
// value" serves Unknown, for which KindsDiffer returns before asking.
std::string PathKind::what() const {
  switch (kind) {
    case Number:
      return "a number";
    case Flag:
      return "a flag";
    case Text:
      return "a text";
    case Vector:
      return "a vector of " + std::to_string(size) + " numbers";
    case Rotation:
      return "a rotation";
    case List:
      return "a list";
    case Record:
      return "a record (an object of fields)";
    case Reference:
      return "a reference (its path as a text, or null)";
    case Unknown:
      break;
  }
  return "a value";
}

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
  // A path that stops at the object reads as a reference, so it is compared with a text.
  if (path.members.empty()) return {PathKind::Reference};
  const MemberStep& first = path.members[0];
  // A first name that no branch below recognises leaves this as it is, Unknown, and the walk then
  // does not start.
  PathKind kind;
  // What the steps after the first walk through: a field's type, or a list's entry type.
  std::type_index type = typeid(void), element = typeid(void);
  std::string describe;
  size_t next = 1;
  // Without a component type the path names a member of the object itself.
  if (!path.type) {
    const std::string& n = first.name;
    if (n == "active" || n == "activeInHierarchy") kind = {PathKind::Flag};
    if (n == "name" || n == "tag") kind = {PathKind::Text};
    if (n == "childCount") kind = {PathKind::Number};
    if (n == "position" || n == "localPosition" || n == "localScale") kind = {PathKind::Vector, 3};
    if (n == "rotation" || n == "localRotation") kind = {PathKind::Rotation};
  } else if (first.name == "enabled") {  // NOLINT(bugprone-branch-clone): two unrelated flags
    kind = {PathKind::Flag};
  } else if (const FieldInfo* f = path.type->FindField(first.name)) {
    // An element type marks a list. Its entries' type and words are kept apart, since they matter
    // only once a step picks an entry.
    if (f->elementType != typeid(void)) {
      kind = {PathKind::List};
      element = f->elementType;
      // The prefix is 10 characters long, so "a list of X" leaves X, which KindOfType can test
      // when an entry is picked. Words in another form leave nothing, and an entry known only by
      // its words is then Unknown.
      describe = f->kind.rfind("a list of ", 0) == 0 ? f->kind.substr(10) : "";
    } else {
      kind = KindOfType(f->valueType, f->kind, registry);
      type = f->valueType;
    }
  } else if (path.type->type == typeid(AnimationController)) {
    if (first.name == "state") kind = {PathKind::Text};
    // Two members are used up here, "parameters" and the parameter's name, so the walk must start
    // at 2. With "parameters" alone, or an index after it, the kind stays Unknown.
    if (first.name == "parameters" && path.members.size() == 2 && !path.members[1].isIndex()) {
      kind = {PathKind::Flag};
      next = 2;
    }
  } else if (path.type->type == typeid(ParticleEmitter) && first.name == "isPlaying") {
    kind = {PathKind::Flag};
  }
  // For a field that lists Color values, the members field, [0], r go from List to Vector of 4 to
  // Number.
  for (size_t i = next; i < path.members.size() && kind.kind != PathKind::Unknown; ++i) {
    const MemberStep& m = path.members[i];
    if (kind.kind == PathKind::Vector || kind.kind == PathKind::Rotation) {
      bool part = m.name.size() == 1 && kParts.find(m.name[0]) != std::string_view::npos;
      kind = part ? PathKind{PathKind::Number} : PathKind{};
    } else if (kind.kind == PathKind::List) {
      if (m.name == "count") {
        kind = {PathKind::Number};
      } else if (m.isIndex()) {
        kind = KindOfType(element, describe, registry);
        // The type must change together with the kind, because a Record step looks its fields up
        // by this type.
        type = element;
      } else {
        kind = {};
      }
    } else if (kind.kind == PathKind::Record && !m.isIndex()) {
      const RecordInfo* record = registry.FindRecord(type);
      const FieldInfo* f = record ? record->FindField(m.name) : nullptr;
      if (!f) return {};
      if (f->elementType != typeid(void)) {
        kind = {PathKind::List};
        element = f->elementType;
        describe = f->kind.rfind("a list of ", 0) == 0 ? f->kind.substr(10) : "";
      } else {
        kind = KindOfType(f->valueType, f->kind, registry);
        type = f->valueType;
      }
    } else {
      // A number, flag, text or reference has no members to step into.
      kind = {};
    }
  }
  return kind;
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
      // A rotation may be written as three Euler angles or as a quaternion of four, the two forms
      // AngleTo reads; a vector needs its exact size.
      fits = value.is_array() &&
             (kind.kind == PathKind::Rotation ? value.size() == 3 || value.size() == 4
                                              : value.size() == kind.size);
      // The test of fits comes first, so a value that is not a list of the right size is never
      // indexed.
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
  // The JSON library keeps signed, unsigned and floating numbers as different types, so 3 and 3.0
  // would differ by type() alone. List lengths are left to the comparison itself.
  bool same = (value.is_number() && wanted.is_number()) ||
              (value.is_array() && wanted.is_array()) || value.type() == wanted.type();
  if (same) return "";
  return "the kinds differ: the value is " + KindOfValue(value) + ", the wanted value " +
         KindOfValue(wanted);
}

}  // namespace sc
