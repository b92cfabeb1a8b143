#pragma once
// How each kind of field reads from a scene file, writes to a trace and follows a template copy.
//
// FieldTraits<T> has four members:
//   Describe()            what the scene file gives, for messages ("a number")
//   Load(T&, json, ctx)   reads the scene form; reports a wrong kind through ctx.Error
//   Save(const T&, ctx)   the trace form (references as paths, enumerations by name)
//   Remap(T&, map)        points references inside a copied template into the copy
// Enumerations and records are looked up in the registry at run time; everything else is
// specialised here or beside its type (EventList in event_list.h).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/list.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/files/field_traits_fwd.h"

namespace sc {

class Registry;
class Scene;

// Maps handles inside a copied template to their copies. A copy adds every pair before it
// looks any up, so a flat list sorted on first use does with one allocation per copy.
class HandleMap {
 public:
  explicit HandleMap(const Registry* registry = nullptr) : registry_(registry) {}
  const Registry* registry() const { return registry_; }
  void Add(Handle from, Handle to) {
    pairs_.push_back({from, to});
    sorted_ = false;
  }
  Handle Map(Handle h) const {
    if (!sorted_) {
      std::stable_sort(pairs_.begin(), pairs_.end(), ByFrom);
      sorted_ = true;
    }
    // The last one added for a handle counts.
    auto it = std::upper_bound(pairs_.begin(), pairs_.end(), Pair{h, {}}, ByFrom);
    if (it == pairs_.begin() || !(std::prev(it)->from == h)) return h;
    return std::prev(it)->to;
  }

 private:
  struct Pair {
    Handle from, to;
  };
  static bool ByFrom(const Pair& a, const Pair& b) { return a.from < b.from; }
  const Registry* registry_;
  mutable std::vector<Pair> pairs_;
  mutable bool sorted_ = true;
};

// What a value read from JSON can ask of its surroundings: names, references, and a place
// to report what is wrong (with the JSON path that the context keeps).
class ValueContext {
 public:
  virtual ~ValueContext() = default;
  virtual const Registry& registry() const = 0;
  virtual Scene* scene() = 0;
  virtual const SlotTable* slots() const = 0;
  // Resolves a reference in scene form or resolved form; reports and returns null if broken.
  // `isA` checks a component's type; `type` names it for messages.
  virtual Handle ResolveRef(const Json& j, SlotTable::Kind kind, std::type_index type,
                            bool (*isA)(const void* component)) = 0;
  virtual void Error(const std::string& message) = 0;
  virtual bool failed() const = 0;
  // How many problems were reported so far, so a caller can tell whether one step added any.
  virtual size_t errorCount() const { return failed() ? 1 : 0; }
  // Run-time contexts turn a reported error into a scene fault.
  virtual void ThrowIfFailed() {}
  virtual void PushKey(const std::string& key) = 0;
  virtual void PushIndex(size_t index) = 0;
  virtual void Pop() = 0;
};

class PathScope {
 public:
  PathScope(ValueContext& ctx, const std::string& key) : ctx_(ctx) { ctx.PushKey(key); }
  PathScope(ValueContext& ctx, size_t index) : ctx_(ctx) { ctx.PushIndex(index); }
  ~PathScope() { ctx_.Pop(); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  ValueContext& ctx_;
};

class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual const Registry& registry() const = 0;
  // A reference as the trace shows it: a path, or null when unset or destroyed.
  virtual Json PathOf(Handle h, SlotTable::Kind kind) const = 0;
};

// The shortest decimal that reads back as the same float, so traces show 0.3, not 0.30000001.
inline Json FloatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  // Range first: converting a larger value to an integer is undefined.
  if (std::fabs(d) < 9e15 && d == std::trunc(d)) return static_cast<long long>(d);
  return d;
}

// A JSON number that fits the floating-point type T (a float field cannot hold 1e300).
template <class T>
bool FitsFloat(const Json& j) {
  double d = j.get<double>();
  return !std::isfinite(d) || std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

// ---- Registry look-ups that the generic traits need (defined in registry.cpp)
const std::vector<std::pair<std::string, long long>>* EnumValues(const Registry& r,
                                                                 std::type_index t,
                                                                 std::string* name);
void LoadRecord(const Registry& r, std::type_index t, void* record, const Json& j,
                ValueContext& ctx);
Json SaveRecord(const Registry& r, std::type_index t, const void* record, ReadContext& ctx);
void RemapRecord(std::type_index t, void* record, const HandleMap& m);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
// {"$handle": [slot, generation]}: the resolved form of a reference.
inline Json SceneValueContextResolved(Handle h) {
  return Json{{"$handle", Json::array({h.slot, h.gen})}};
}

template <class T>
struct IsVectorLike : std::false_type {};
template <class T>
struct IsVectorLike<std::vector<T>> : std::true_type {};
template <class T>
struct IsVectorLike<List<T>> : std::true_type {};

// Enumerations (by name) and records (nested classes, as JSON objects).
template <class T>
struct FieldTraits {
  static std::string Describe() {
    if constexpr (std::is_enum_v<T>)
      return "a name of " + std::string(typeid(T).name());
    else
      return "an object of fields";
  }
  static void Load(T& v, const Json& j, ValueContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
      std::string name;
      auto* values = EnumValues(ctx.registry(), typeid(T), &name);
      if (!values) return ctx.Error("enumeration is not registered");
      if (j.is_string()) {
        for (auto& [n, x] : *values) {
          if (n == j.get_ref<const std::string&>()) {
            v = static_cast<T>(x);
            return;
          }
        }
      }
      std::string names;
      for (auto& [n, x] : *values) names += (names.empty() ? "" : ", ") + n;
      ctx.Error("expected a name of " + name + " (" + names + "), found " + j.dump());
    } else {
      LoadRecord(ctx.registry(), typeid(T), &v, j, ctx);
    }
  }
  static Json Save(const T& v, ReadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
      std::string name;
      auto* values = EnumValues(ctx.registry(), typeid(T), &name);
      if (values) {
        for (auto& [n, x] : *values) {
          if (x == static_cast<long long>(v)) return n;
        }
      }
      return static_cast<long long>(v);
    } else {
      return SaveRecord(ctx.registry(), typeid(T), &v, ctx);
    }
  }
  static void Remap(T& v, const HandleMap& m) {
    if constexpr (!std::is_enum_v<T>) RemapRecord(typeid(T), &v, m);
  }
};

template <>
struct FieldTraits<bool> {
  static std::string Describe() { return "a flag (true or false)"; }
  static void Load(bool& v, const Json& j, ValueContext& ctx) {
    if (!j.is_boolean()) return ctx.Error("expected a flag (true or false), found " + j.dump());
    v = j.get<bool>();
  }
  static Json Save(bool v, ReadContext&) { return v; }
  static void Remap(bool&, const HandleMap&) {}
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldTraits<T> {
  static std::string Describe() { return "an integer"; }
  static void Load(T& v, const Json& j, ValueContext& ctx) {
    if (j.is_number_unsigned() &&
        j.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
      if constexpr (std::is_signed_v<T>) return ctx.Error("integer out of range: " + j.dump());
      if (j.get<unsigned long long>() >
          static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        return ctx.Error("integer out of range: " + j.dump());
      v = static_cast<T>(j.get<unsigned long long>());
      return;
    }
    if (j.is_number_integer()) {
      long long x = j.get<long long>();
      if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
          (x > 0 && static_cast<unsigned long long>(x) >
                        static_cast<unsigned long long>(std::numeric_limits<T>::max())))
        return ctx.Error("integer out of range: " + j.dump());
      v = static_cast<T>(x);
      return;
    }
    if (j.is_number_float()) {
      // A whole number written with a point (4.0) is an integer; range first, since
      // converting a value that does not fit is undefined.
      double d = j.get<double>();
      if (std::isfinite(d) && std::fabs(d) < 9e15 && d == std::trunc(d)) {
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
          return ctx.Error("integer out of range: " + j.dump());
        v = static_cast<T>(d);
        return;
      }
    }
    ctx.Error("expected an integer, found " + j.dump());
  }
  static Json Save(T v, ReadContext&) { return static_cast<long long>(v); }
  static void Remap(T&, const HandleMap&) {}
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldTraits<T> {
  static std::string Describe() { return "a number"; }
  static void Load(T& v, const Json& j, ValueContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number, found " + j.dump());
    if (!FitsFloat<T>(j)) return ctx.Error("number out of range: " + j.dump());
    v = j.get<T>();
  }
  static Json Save(T v, ReadContext&) {
    if constexpr (std::is_same_v<T, float>)
      return FloatJson(v);
    else
      return std::isfinite(v) ? Json(v) : Json(nullptr);
  }
  static void Remap(T&, const HandleMap&) {}
};

template <>
struct FieldTraits<std::string> {
  static std::string Describe() { return "a text"; }
  static void Load(std::string& v, const Json& j, ValueContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a text, found " + j.dump());
    v = j.get<std::string>();
  }
  static Json Save(const std::string& v, ReadContext&) { return v; }
  static void Remap(std::string&, const HandleMap&) {}
};

// Reads n numbers from an array; false (and an error) if it is not one.
bool LoadNumbers(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what,
                 ValueContext& ctx);

template <>
struct FieldTraits<Vec2> {
  static std::string Describe() { return "a vector [x, y]"; }
  static void Load(Vec2& v, const Json& j, ValueContext& ctx) {
    float f[2];
    if (LoadNumbers(j, f, 2, 2, "a vector [x, y]", ctx)) v = {f[0], f[1]};
  }
  static Json Save(Vec2 v, ReadContext&) { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }
  static void Remap(Vec2&, const HandleMap&) {}
};

template <>
struct FieldTraits<Vec3> {
  static std::string Describe() { return "a vector [x, y, z]"; }
  static void Load(Vec3& v, const Json& j, ValueContext& ctx) {
    float f[3];
    if (LoadNumbers(j, f, 3, 3, "a vector [x, y, z]", ctx)) v = {f[0], f[1], f[2]};
  }
  static Json Save(Vec3 v, ReadContext&) {
    return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
  }
  static void Remap(Vec3&, const HandleMap&) {}
};

template <>
struct FieldTraits<Vec4> {
  static std::string Describe() { return "a vector [x, y, z, w]"; }
  static void Load(Vec4& v, const Json& j, ValueContext& ctx) {
    float f[4];
    if (LoadNumbers(j, f, 4, 4, "a vector [x, y, z, w]", ctx)) v = {f[0], f[1], f[2], f[3]};
  }
  static Json Save(Vec4 v, ReadContext&) {
    return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
  }
  static void Remap(Vec4&, const HandleMap&) {}
};

template <>
struct FieldTraits<Color> {
  static std::string Describe() { return "a colour [r, g, b, a]"; }
  static void Load(Color& v, const Json& j, ValueContext& ctx) {
    float f[4] = {1, 1, 1, 1};
    if (LoadNumbers(j, f, 3, 4, "a colour [r, g, b, a]", ctx)) v = {f[0], f[1], f[2], f[3]};
  }
  static Json Save(Color v, ReadContext&) {
    return Json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)});
  }
  static void Remap(Color&, const HandleMap&) {}
};

template <>
struct FieldTraits<Quat> {
  static std::string Describe() {
    return "a rotation (Euler [x, y, z] or quaternion [x, y, z, w])";
  }
  static void Load(Quat& v, const Json& j, ValueContext& ctx) {
    float f[4] = {0, 0, 0, 0};
    if (!LoadNumbers(j, f, 3, 4, "a rotation (Euler [x, y, z] or quaternion [x, y, z, w])", ctx))
      return;
    v = j.size() == 3 ? Euler({f[0], f[1], f[2]}) : Normalize(Quat{f[0], f[1], f[2], f[3]});
  }
  static Json Save(Quat v, ReadContext& ctx) { return FieldTraits<Vec3>::Save(ToEuler(v), ctx); }
  static void Remap(Quat&, const HandleMap&) {}
};

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Describe() {
    switch (RefTraits<T>::kKind) {
      case SlotTable::Kind::Object:
        return "a reference {\"ref\": PATH} or {\"template\": NAME}";
      case SlotTable::Kind::Material:
        return "a material {\"material\": NAME}";
      default:
        return "a component reference {\"ref\": PATH, \"component\": TYPE}";
    }
  }
  static bool IsA(const void* c) {
    if constexpr (RefTraits<T>::kKind == SlotTable::Kind::Component) {
      return dynamic_cast<const T*>(static_cast<const Component*>(c)) != nullptr;
    } else {
      (void)c;
      return true;
    }
  }
  static void Load(Ref<T>& v, const Json& j, ValueContext& ctx) {
    if (j.is_null()) {
      v = Ref<T>();
      return;
    }
    if constexpr (RefTraits<T>::kKind == SlotTable::Kind::Component) {
      v = Ref<T>(ctx.slots(), ctx.ResolveRef(j, RefTraits<T>::kKind, typeid(T), &IsA));
    } else {
      v = Ref<T>(ctx.slots(), ctx.ResolveRef(j, RefTraits<T>::kKind, typeid(void), &IsA));
    }
  }
  static Json Save(const Ref<T>& v, ReadContext& ctx) {
    if (!v) return nullptr;
    return ctx.PathOf(v.handle(), RefTraits<T>::kKind);
  }
  static void Remap(Ref<T>& v, const HandleMap& m) { v = Ref<T>(v.table(), m.Map(v.handle())); }
};

template <class V>
struct VectorTraits {
  using T = typename V::value_type;
  static std::string Describe() { return "a list of " + FieldTraits<T>::Describe(); }
  static void Load(V& v, const Json& j, ValueContext& ctx) {
    if (!j.is_array())
      return ctx.Error("expected a list of " + FieldTraits<T>::Describe() + ", found " + j.dump());
    V out;
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(ctx, i);
      FieldTraits<T>::Load(out[i], j[i], ctx);
    }
    v = std::move(out);
  }
  static Json Save(const V& v, ReadContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::Save(e, ctx));
    return a;
  }
  static void Remap(V& v, const HandleMap& m) {
    for (auto& e : v) FieldTraits<T>::Remap(e, m);
  }
};
template <class T>
struct FieldTraits<std::vector<T>> : VectorTraits<std::vector<T>> {};
template <class T>
struct FieldTraits<List<T>> : VectorTraits<List<T>> {};

}  // namespace sc
