/*
 * Reads what a parsed path names in a scene, giving JSON or the reason there is none. ReadQuery
 * answers clocks, settings and materials directly; for an object path it calls FindTarget, which
 * first runs ReadQuery on a {QUERY} at the front, so the two recurse. The first member is then
 * read through a registered property or, failing that, a component's field, and Navigate follows
 * the remaining members inside the JSON.
 */
#include "platform/query_read.h"

#include <stdexcept>

#include "platform/material.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_path.h"
#include "platform/settings.h"
#include "platform/tween.h"

namespace sc {

const Registry& SceneReadContext::registry() const {
  return scene_->registry();
}

Json SceneReadContext::PathOf(Handle h, SlotTable::Kind kind) const {
  void* p = scene_->slots().Get(h, kind);
  // A reference that resolves to nothing becomes JSON null, which FindTarget reports as "reads
  // null" when the path starts from it.
  if (!p) return nullptr;
  switch (kind) {
    case SlotTable::Kind::Object:
      return static_cast<GameObject*>(p)->Path();
    case SlotTable::Kind::Component:
      return scene_->PathOf(*static_cast<Component*>(p));
    case SlotTable::Kind::Material:
      return static_cast<Material*>(p)->name();
    default:
      return nullptr;
  }
}

namespace {

QueryValue Nowhere(std::string why) {
  return {nullptr, std::move(why)};
}

// The object part of a path that a reference read as: "A/B:Type[1]" -> "A/B".
std::string ObjectPartOf(const std::string& path) {
  // The colon is searched for only in the last step, since earlier steps may hold one. In a path
  // without a slash the 9 characters of "template:" are skipped as well, so "template:Tree:Type"
  // gives "template:Tree". With no colon left the whole path is returned.
  size_t slash = path.rfind('/');
  size_t from = slash == std::string::npos ? 0 : slash + 1;
  if (slash == std::string::npos && path.rfind("template:", 0) == 0) from = 9;
  return path.substr(0, path.find(':', from));
}

std::string Describe(const Json& j) {
  // The replace handler keeps dump from throwing on text that is not valid UTF-8. Longer texts are
  // cut to 57 bytes plus three dots, 60 in all.
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Goes on into a value read from a member: record fields, list entries, .count, vector and
// colour components.
QueryValue Navigate(Json value, const std::vector<MemberStep>& members, size_t from) {
  for (size_t i = from; i < members.size(); ++i) {
    const MemberStep& m = members[i];
    if (m.isIndex()) {
      if (!value.is_array())
        return Nowhere("[" + std::to_string(m.index) + "] of " + Describe(value) +
                       ", which is not a list");
      if (m.index >= value.size()) {
        return Nowhere("index " + std::to_string(m.index) + " is outside a list of " +
                       std::to_string(value.size()));
      }
      // The entry is copied out before value, which owns it, is overwritten.
      value = Json(value[m.index]);
      continue;
    }
    if (value.is_object() && value.contains(m.name)) {
      value = Json(value[m.name]);
      continue;
    }
    if (value.is_array()) {
      if (m.name == "count") {
        value = value.size();
        continue;
      }
      // Both alphabets map to positions 0 to 3, so .y and .g each read entry 1. The size and
      // number checks below limit this to lists of two to four entries: .w of a three-entry list
      // fails because 3 is not below 3.
      static constexpr std::string_view kVector = "xyzw", kColour = "rgba";
      size_t axis = m.name.size() == 1 ? kVector.find(m.name[0]) : std::string_view::npos;
      if (axis == std::string_view::npos && m.name.size() == 1) axis = kColour.find(m.name[0]);
      if (axis != std::string_view::npos && value.size() >= 2 && value.size() <= 4 &&
          axis < value.size() && value[axis].is_number()) {
        value = Json(value[axis]);
        continue;
      }
    }
    return Nowhere("no member \"" + m.name + "\" in " + Describe(value));
  }
  return {std::move(value), ""};
}

// PROP of a material, then what follows it: numbers, colours and vectors as they are, a
// texture as {"offset": [x, y]}.
QueryValue MaterialMember(const Material* m, const std::vector<MemberStep>& members, size_t at,
                          const std::string& what) {
  if (!m) return Nowhere(what + " has no material");
  if (at >= members.size() || members[at].isIndex()) {
    return Nowhere("name a property of the material: " + what + ".PROPERTY");
  }
  const std::string& prop = members[at].name;
  Json value;
  // The maps are tried in a fixed order, so a name held by more than one reads as the float first,
  // then the colour, the vector and the texture offset.
  if (auto f = m->floats().find(prop); f != m->floats().end()) {
    value = FloatJson(f->second);
  } else if (auto c = m->colors().find(prop); c != m->colors().end()) {
    Color k = c->second;
    value = Json::array({FloatJson(k.r), FloatJson(k.g), FloatJson(k.b), FloatJson(k.a)});
  } else if (auto v = m->vectors().find(prop); v != m->vectors().end()) {
    Vec4 x = v->second;
    value = Json::array({FloatJson(x.x), FloatJson(x.y), FloatJson(x.z), FloatJson(x.w)});
  } else if (auto o = m->offsets().find(prop); o != m->offsets().end()) {
    // Wrapped in a record so that Navigate can follow _MainTex.offset.x: the key "offset" first,
    // then entry 0 of its list.
    value = Json{{"offset", Json::array({FloatJson(o->second.x), FloatJson(o->second.y)})}};
  } else {
    return Nowhere("material \"" + m->name() + "\" has no property \"" + prop + "\"");
  }
  return Navigate(std::move(value), members, at + 1);
}

// What `members` read through property `p` of `owner` (the object or the component).
QueryValue ReadProperty(const PropertyInfo& p, const void* owner,
                        const std::vector<MemberStep>& members, ReadContext& ctx) {
  // The form decides how many members are used up before Navigate takes over: one for Value, two
  // for Keyed, where parameters.Speed passes "Speed" as the key and Navigate starts at member 2.
  // Reading members[1] relies on PropertyOf giving a keyed or slot-list property only when that
  // member is present.
  switch (p.form) {
    case PropertyInfo::Form::Value:
      return Navigate(p.read(owner, "", ctx, nullptr), members, 1);
    case PropertyInfo::Form::Keyed: {
      std::string error;
      Json value = p.read(owner, members[1].name, ctx, &error);
      if (!error.empty()) return Nowhere(error);
      return Navigate(std::move(value), members, 2);
    }
    case PropertyInfo::Form::Material:
      return MaterialMember(p.material(owner, 0), members, 1, p.name);
    case PropertyInfo::Form::Materials:
      break;
  }
  // Slot lists read members[1] as the slot and members[2] as the material's property. An empty
  // slot within the range is left to MaterialMember, which reports that it has no material.
  size_t k = members[1].index;
  std::string what = p.name + "[" + std::to_string(k) + "]";
  size_t slots = p.slots(owner);
  if (k >= slots) {
    return Nowhere(what + " is outside " + std::to_string(slots) + " material slot(s)");
  }
  return MaterialMember(p.material(owner, k), members, 2, what);
}

// For "Rim.v2._Color" this tries "Rim.v2", then "Rim". On a match dot receives the position of the
// dot after the name, so the caller parses members from dot + 1. Stopping at d == 0 avoids looking
// up an empty name and keeps d - 1 from wrapping round.
const Material* FindMaterialPrefix(const Scene& scene, const std::string& key, size_t* dot) {
  // Material names may hold dots: the longest name that the path starts with wins.
  for (size_t d = key.rfind('.'); d != std::string::npos && d > 0; d = key.rfind('.', d - 1)) {
    if (const Material* m = scene.FindMaterial(std::string_view(key).substr(0, d))) {
      *dot = d;
      return m;
    }
  }
  return nullptr;
}

}  // namespace

// When only the component is not found, object stays set and component is null. Callers therefore
// have to test both if the path names a type.
QueryTarget FindTarget(Scene& scene, const QueryPath& path) {
  QueryTarget target;
  std::string objectPath = path.objectPath;
  if (path.start) {
    QueryValue v = ReadQuery(scene, *path.start);
    if (!v.error.empty()) {
      target.error = "{" + path.start->text + "}: " + v.error;
      return target;
    }
    if (v.value.is_null()) {
      target.error = "{" + path.start->text + "} reads null";
      return target;
    }
    if (!v.value.is_string()) {
      target.error = "{" + path.start->text + "} reads " + Describe(v.value) + ", not a reference";
      return target;
    }
    // A reference to a component is cut back to its object before the rest is appended:
    // "A/B:Type[1]" followed by "/#2" becomes "A/B/#2".
    objectPath = ObjectPartOf(v.value.get<std::string>()) + objectPath;
  }
  std::string error;
  target.object = FindObject(scene, objectPath, nullptr, &error);
  if (!target.object) {
    target.error = "no object at \"" + objectPath + "\": " + error;
    return target;
  }
  if (path.type) {
    target.component = FindComponent(scene, *target.object, path.component, &error);
    if (!target.component) target.error = error;
  }
  return target;
}

QueryValue ReadQuery(Scene& scene, const QueryPath& path) {
  switch (path.kind) {
    case QueryPath::Kind::TweensActive:
      return {scene.tweens().activeCount(), ""};
    case QueryPath::Kind::Time: {
      const Time& t = scene.time();
      if (path.key == "gameTime") return {t.time, ""};
      if (path.key == "realTime") return {t.realtimeSinceStartup, ""};
      if (path.key == "timeScale") return {t.timeScale, ""};
      // A clock name other than the three above reads as the frame count, so checking the name is
      // up to whoever builds the path.
      return {t.frameCount, ""};
    }
    case QueryPath::Kind::Settings: {
      SettingsStore* store = scene.Service<SettingsStore>();
      if (!store) return Nowhere("the run has no settings store");
      try {
        // A fault raised by the store is turned into an error result, so a failed read does not
        // unwind through the caller.
        return {store->GetInt(path.key), ""};
      } catch (const SceneFault& e) {
        return Nowhere(e.what());
      }
    }
    case QueryPath::Kind::Material: {
      size_t dot = 0;
      const Material* m = FindMaterialPrefix(scene, path.key, &dot);
      if (!m) return Nowhere("no material named in \"" + path.key + "\"");
      std::vector<MemberStep> members;
      std::string error;
      if (!ParseMemberSteps(std::string_view(path.key).substr(dot + 1), members, &error)) {
        return Nowhere(error);
      }
      return MaterialMember(m, members, 0, "material \"" + m->name() + "\"");
    }
    case QueryPath::Kind::Object:
      break;
  }
  QueryTarget target = FindTarget(scene, path);
  if (!target.object || (path.type && !target.component)) return Nowhere(target.error);
  if (path.members.empty()) {
    // A path without members reads as the target's own path, a string that a surrounding {QUERY}
    // can use as its reference.
    return {target.component ? Json(scene.PathOf(*target.component)) : Json(target.object->Path()),
            ""};
  }
  SceneReadContext ctx(scene);
  const PropertyInfo* p = PropertyOf(path);
  if (!target.component) {
    if (p) return ReadProperty(*p, target.object, path.members, ctx);
    return Nowhere("unknown member \"" + path.members[0].name + "\" of an object");
  }
  Component& c = *target.component;
  // Properties are tried before fields, so a property hides a field of the same name. The owner
  // travels as an untyped pointer to Component, and a reader has to cast it back to exactly that
  // type before going to a derived one.
  if (p) return ReadProperty(*p, static_cast<const Component*>(&c), path.members, ctx);
  const FieldInfo* f = c.type().FindField(path.members[0].name);
  if (!f || !f->read) {
    return Nowhere("unknown member \"" + path.members[0].name + "\" of " + c.type().name);
  }
  return Navigate(f->read(&c, ctx), path.members, 1);
}

// Decided from the path and the registered types alone, without a scene. A path with more than one
// member, such as rotation.x, names a part of the value and gives false.
bool ReadsRotation(const QueryPath& path) {
  if (path.kind != QueryPath::Kind::Object || path.members.size() != 1) return false;
  if (const PropertyInfo* p = PropertyOf(path)) return p->kind.kind == ValueKind::Rotation;
  if (!path.type) return false;
  const FieldInfo* f = path.type->FindField(path.members[0].name);
  return f && f->kind == FieldTraits<Quat>::Describe();
}

}  // namespace sc
