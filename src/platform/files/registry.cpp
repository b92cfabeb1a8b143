/*
 * Fills the registry with what components share, answers lookups by name or by C++ type, and uses
 * the entries to move records between JSON and memory. The constructor adds the built-in
 * operation, the built-in property and two enumerations; component types come in through AddType.
 * Lookups hand out pointers into the registry's own storage, or null when nothing matches. The
 * record functions get an untyped pointer with a type index and work through the matching
 * RecordInfo's per-field functions, so the pointer must really be of that type.
 */
#include "platform/files/registry.h"

#include "platform/core/invariant.h"

#include "platform/core/scene.h"
#include "platform/files/scene_file_text.h"
#include "platform/motion/easing.h"

namespace sc {

namespace {
// A linear scan in which the first match wins. The result points into the list, so adding to a
// vector afterwards can leave it dangling.
template <class List>
auto FindByName(const List& list, std::string_view n) -> decltype(&list.front()) {
  for (auto& x : list) {
    if (x.name == n) return &x;
  }
  return nullptr;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  return FindByName(fields, n);
}
const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  return FindByName(ops, n);
}
const PropertyInfo* TypeInfo::FindProperty(std::string_view n) const {
  return FindByName(properties, n);
}
const FieldInfo* RecordInfo::FindField(std::string_view n) const {
  return FindByName(fields, n);
}

// When two names share a value, the one listed first is returned.
const std::string* EnumInfo::NameOf(long long v) const {
  for (auto& [n, x] : values) {
    if (x == v) return &n;
  }
  return nullptr;
}
const long long* EnumInfo::ValueOf(std::string_view n) const {
  for (auto& [name, x] : values) {
    if (name == n) return &x;
  }
  return nullptr;
}

Registry::Registry() {
  OpInfo setEnabled;
  setEnabled.name = "SetEnabled";
  setEnabled.paramKinds = {FieldTraits<bool>::Describe()};
  setEnabled.paramNames = {"enabled"};
  setEnabled.description =
      "Switches the component on or off; a switched-off component gets no updates and its "
      "OnDisable runs.";
  setEnabled.paramTypes = {typeid(bool)};
  setEnabled.call = [](sc::Component& c, const Json* args, size_t n, ValueContext& ctx) {
    // Comes before args[0] is read, as an empty argument list has no such element.
    if (n != 1) throw SceneFault("SetEnabled takes 1 argument");
    bool on = false;
    FieldTraits<bool>::Load(on, args[0], ctx);
    // A failed Load may leave `on` at false, so without this stop a bad argument could switch the
    // component off.
    ctx.ThrowIfFailed();
    c.SetEnabled(on);
  };
  // Event lists take this path: the JSON becomes a bool once, and later calls reuse it without
  // parsing.
  setEnabled.bind =
      Binder<sc::Component, bool>([](sc::Component& c, bool on) { c.SetEnabled(on); });
  builtins_.push_back(std::move(setEnabled));
  PropertyListBuilder<sc::Component>(builtinProperties_)
      .Property(
          "enabled", [](const sc::Component& c) { return c.enabled(); },
          [](sc::Component& c, bool on) { c.SetEnabled(on); })
      .Doc("Whether the component is switched on, as SetEnabled sets it.");
  RegisterObjectProperties(*this);
  Enum<Ease>(
      "Ease",
      [] {
        std::vector<std::pair<std::string, Ease>> v;
        // Relies on the enumerators running from 0 without gaps; Count ends the loop and gets no
        // name itself.
        for (int i = 0; i < static_cast<int>(Ease::Count); ++i)
          v.emplace_back(std::string(EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));
        return v;
      }(),
      "How a tween moves from start to end over its time: Linear at an even pace, In "
      "slow at first, Out slow at the end, InOut slow at both.");
  Enum<Space>("Space", {{"Self", Space::Self}, {"World", Space::World}},
              "Which axes a movement or turn follows: the object's own (Self) or the world's.");
}

void Registry::AddType(std::unique_ptr<TypeInfo> info) {
  // Checked before any container changes, since byType_ would already point at the new entry when
  // the emplace below refused it.
  if (byName_.count(info->name)) BrokenInvariant("type registered twice: " + info->name);
  // byName_ owns the TypeInfo, while byType_ and order_ only borrow it. Moving the unique_ptr
  // leaves the object where it is, so these pointers stay valid.
  byType_[info->type] = info.get();
  order_.push_back(info.get());
  // The key is a copy, so the TypeInfo keeps its own name.
  std::string name = info->name;
  byName_.emplace(std::move(name), std::move(info));
}

const TypeInfo* Registry::FindType(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}
const TypeInfo* Registry::FindType(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}
const RecordInfo* Registry::FindRecord(std::type_index t) const {
  auto it = records_.find(t);
  return it == records_.end() ? nullptr : it->second.get();
}
const EnumInfo* Registry::FindEnum(std::type_index t) const {
  auto it = enums_.find(t);
  return it == enums_.end() ? nullptr : it->second.get();
}
const OpInfo* Registry::FindOp(const TypeInfo& type, std::string_view name) const {
  // A type's own operation hides a built-in of the same name.
  if (const OpInfo* op = type.FindOp(name)) return op;
  return FindByName(builtins_, name);
}

const PropertyInfo* Registry::FindObjectProperty(std::string_view name) const {
  return FindByName(objectProperties_, name);
}
const PropertyInfo* Registry::FindProperty(const TypeInfo& type, std::string_view name) const {
  if (const PropertyInfo* p = type.FindProperty(name)) return p;
  return FindByName(builtinProperties_, name);
}

std::string PropertyInfo::pattern() const {
  switch (form) {
    case Form::Keyed:
      return name + ".NAME";
    case Form::Material:
      return name + ".PROPERTY";
    case Form::Materials:
      return name + "[k].PROPERTY";
    case Form::Value:
      break;
  }
  return name;
}

// ---- Generic field traits

const std::vector<std::pair<std::string, long long>>* EnumValues(const Registry& r,
                                                                 std::type_index t,
                                                                 std::string* name) {
  const EnumInfo* e = r.FindEnum(t);
  if (!e) return nullptr;
  if (name) *name = e->name;
  return &e->values;
}

// Fields the JSON leaves out keep the value the record already had. A bad key is reported and
// skipped, so the remaining keys still load.
void LoadRecord(const Registry& r, std::type_index t, void* record, const Json& j,
                ValueContext& ctx) {
  const RecordInfo* info = r.FindRecord(t);
  if (!info) return ctx.Error("record type is not registered");
  if (!j.is_object())
    return ctx.Error("expected an object of " + info->name + " fields, found " + j.dump());
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info->FindField(it.key());
    PathScope scope(ctx, it.key());
    if (!f) {
      std::vector<std::string> known;
      for (const FieldInfo& field : info->fields) {
        // Suggests only names that a scene file may set.
        if (field.isPublic && field.write) known.push_back(field.name);
      }
      ctx.Error("unknown field \"" + it.key() + "\" of " + info->name +
                DidYouMean(it.key(), known) + " (its fields: " + NameList(known) + ")");
      continue;
    }
    // Both tests are needed: a field added with Private has a write function but must not be set,
    // and a computed one has no write function to call.
    if (!f->isPublic || !f->write) {
      ctx.Error("\"" + it.key() + "\" of " + info->name + " is private state and cannot be set");
      continue;
    }
    f->write(record, it.value(), ctx);
  }
}

// Private and computed fields are saved too, although LoadRecord refuses them. An unregistered
// type gives JSON null.
Json SaveRecord(const Registry& r, std::type_index t, const void* record, ReadContext& ctx) {
  const RecordInfo* info = r.FindRecord(t);
  if (!info) return nullptr;
  Json out = Json::object();
  for (const FieldInfo& f : info->fields) out[f.name] = f.read(record, ctx);
  return out;
}

void RemapRecord(std::type_index t, void* record, const HandleMap& m) {
  if (!m.registry()) return;
  const RecordInfo* info = m.registry()->FindRecord(t);
  if (!info) return;
  for (const FieldInfo& f : info->fields) {
    if (f.remap) f.remap(record, m);
  }
}

// Checks everything before writing, so `out` is untouched on failure. It needs room for maxCount
// floats, and entries past the array's length keep their values: with limits 3 and 4, [1, 2, 3]
// leaves out[3] alone.
bool LoadNumbers(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what,
                 ValueContext& ctx) {
  bool ok = j.is_array() && j.size() >= minCount && j.size() <= maxCount;
  // Testing `ok` first keeps j[i] from being used on something that is no array, and stops at the
  // first entry that is no number.
  for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
  if (!ok) {
    ctx.Error(std::string("expected ") + what + ", found " + j.dump());
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    // Converting a double beyond float's range, such as 1e39, is undefined in C++, so this
    // precedes the get<float>() below.
    if (!FitsFloat<float>(j[i])) {
      ctx.Error("number out of range: " + j[i].dump());
      return false;
    }
  }
  for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
  return true;
}

}  // namespace sc
