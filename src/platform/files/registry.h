#pragma once
// The type registry: the one source of names for scene files, event lists, delayed calls,
// script calls, queries and the inspector.
//
// Each component type registers once, in its own .cpp:
//
//   void GameManager::Register(Registry& r) {
//     r.Component<GameManager>("GameManager")
//         .Field("_camera", &GameManager::_camera)
//         .Private("obj", &GameManager::obj)
//         .Op("MoveCamera", &GameManager::MoveCamera);
//   }
//
// Engine members that are no field of a scene file (an object's position, a controller's
// state) register once as properties: a getter and, when scripts may write them, a setter.
//
//   r.ObjectProperties().Property("position", &GetPosition, &SetPosition);
//   r.Component<AnimationController>("AnimationController")
//       .Property("state", [](const AnimationController& c) { return c.state(); });
//
// Fields go through FieldTraits<T> (field_traits.h), which knows how each C++ kind reads from
// and writes to JSON and how references inside a copied template are remapped. A wrong member
// is a compile error; a wrong name is caught when the scene loads.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/calls/event_list.h"
#include "platform/core/component.h"
#include "platform/core/invariant.h"
#include "platform/files/field_traits.h"
#include "platform/files/setup_rules.h"
#include "platform/files/value_kind.h"
#include "platform/internal/phase_list.h"

namespace sc {

using Json = nlohmann::json;

class GameObject;
class Material;

struct FieldInfo {
  std::string name;
  bool isPublic = true;
  std::string description;  // what it means, for the reference and the schemas (.Doc)
  std::string kind;  // what the scene file gives, for messages ("a number", "a reference ...")
  std::function<Json(const void* owner, ReadContext&)> read;
  std::function<void(void* owner, const Json&, ValueContext&)> write;  // null for computed fields
  std::function<void(void* owner, const HandleMap&)> remap;
  std::function<const void*(const void* owner)> address;  // for naming the field in faults
  size_t size = 0;                                        // bytes of the member
  // The member's C++ type, and a list's entry type (void otherwise): the reference and the
  // script checks find enumerations and records through them.
  std::type_index valueType = typeid(void);
  std::type_index elementType = typeid(void);
  std::type_index refType = typeid(void);  // what a reference (or a list of them) points at
  size_t elementSize = 0;                  // bytes of one list entry, for list fields
  std::function<std::pair<const void*, size_t>(const void* owner)> elements;  // list storage
  // Bytes the member holds outside its owner (a list's entries, a text's letters), for the
  // scene's budget; null for members that hold none.
  std::function<size_t(const void* owner)> heldBytes;
  ValueKind readKind;  // what a computed field reads (the others: worked out from valueType)
};

// An engine member that scripts read as Path.NAME (an object's) or Path:Type.NAME (a
// component's), through the owner's own functions. The owner is the GameObject or the
// Component the path names.
struct PropertyInfo {
  enum class Form {
    Value,      // NAME
    Keyed,      // NAME.KEY: one entry of a table by name
    Material,   // NAME.PROPERTY: a property of the material it shows
    Materials,  // NAME[k].PROPERTY: of the material in slot k
  };
  std::string name;
  std::string description;  // what it means (.Doc), as for a field
  ValueKind kind;           // of the value, or of the entry, or Material
  Form form = Form::Value;
  // The value (Value), the entry `key` (Keyed: null, with `error` set, when there is none), or
  // all the material's properties (Material).
  std::function<Json(const void* owner, const std::string& key, ReadContext&, std::string* error)>
      read;
  // Null for a read-only property; `key` as for `read`.
  std::function<void(void* owner, const std::string& key, const Json&, ValueContext&)> write;
  // The material forms: the material in `slot` (null when none), and how many slots there are.
  std::function<const Material*(const void* owner, size_t slot)> material;
  std::function<size_t(const void* owner)> slots;
  // How a script writes it: "parameters.NAME", "materials[k].PROPERTY".
  std::string pattern() const;
};

// The kind of a value of C++ type T, where the type alone tells.
template <class T>
ValueKind KindOfValue() {
  if constexpr (std::is_same_v<T, bool>) return {ValueKind::Flag};
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) return {ValueKind::Number};
  if constexpr (std::is_same_v<T, std::string>) return {ValueKind::Text};
  if constexpr (std::is_same_v<T, Vec2>) return {ValueKind::Vector, 2};
  if constexpr (std::is_same_v<T, Vec3>) return {ValueKind::Vector, 3};
  if constexpr (std::is_same_v<T, Vec4> || std::is_same_v<T, Color>) return {ValueKind::Vector, 4};
  if constexpr (std::is_same_v<T, Quat>) return {ValueKind::Rotation};
  return {};
}

// A component's properties are handed a Component pointer (what the scene holds); going back
// through it keeps the address right whatever other bases the class has.
template <class Owner>
const Owner* OwnerOf(const void* o) {
  if constexpr (std::is_base_of_v<sc::Component, Owner>) {
    return static_cast<const Owner*>(static_cast<const sc::Component*>(o));
  } else {
    return static_cast<const Owner*>(o);
  }
}
template <class Owner>
Owner* OwnerOf(void* o) {
  return const_cast<Owner*>(OwnerOf<Owner>(static_cast<const void*>(o)));
}

// Makes the properties of an Owner (an engine component type, or GameObject itself). Values
// read and write through FieldTraits, as fields do.
template <class Owner>
class PropertyListBuilder {
 public:
  explicit PropertyListBuilder(std::vector<PropertyInfo>& list) : list_(&list) {}

  // `get(const Owner&)` gives the value; `set(Owner&, value)`, when given, takes one.
  template <class Get, class Set = std::nullptr_t>
  PropertyListBuilder& Property(std::string name, Get get, Set set = nullptr) {
    list_->push_back(MakeProperty(std::move(name), std::move(get), std::move(set)));
    return *this;
  }
  // NAME.KEY: `get(const Owner&, key)` gives a pointer to the entry, null when there is none
  // (`missing` then says so, with the key); `set(Owner&, key, value)` writes one.
  template <class Get, class Set = std::nullptr_t>
  PropertyListBuilder& KeyedProperty(std::string name, std::string missing, Get get,
                                     Set set = nullptr) {
    list_->push_back(
        MakeKeyed(std::move(name), std::move(missing), std::move(get), std::move(set)));
    return *this;
  }
  // NAME.PROPERTY of the material `get(const Owner&)` gives; `all` reads all its properties.
  template <class Get>
  PropertyListBuilder& MaterialProperty(std::string name, Get get,
                                        std::function<Json(const Material*, ReadContext&)> all) {
    list_->push_back(MakeMaterial(std::move(name), std::move(get), std::move(all)));
    return *this;
  }
  // NAME[k].PROPERTY of the material `get(const Owner&, k)` gives, of `count(const Owner&)`.
  template <class Get, class Count>
  PropertyListBuilder& MaterialSlots(std::string name, Get get, Count count) {
    list_->push_back(MakeSlots(std::move(name), std::move(get), std::move(count)));
    return *this;
  }
  // What the property registered just before means, as a field's .Doc says.
  PropertyListBuilder& Doc(std::string text) {
    if (list_->empty()) BrokenInvariant("Doc describes the last property; there is none");
    list_->back().description = std::move(text);
    return *this;
  }

  template <class Get, class Set>
  static PropertyInfo MakeProperty(std::string name, Get get, Set set) {
    using T = std::decay_t<std::invoke_result_t<Get, const Owner&>>;
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = KindOfValue<T>();
    p.read = [get](const void* o, const std::string&, ReadContext& ctx, std::string*) {
      return FieldTraits<T>::Save(get(*OwnerOf<Owner>(o)), ctx);
    };
    if constexpr (!std::is_null_pointer_v<Set>) {
      p.write = [set](void* o, const std::string&, const Json& j, ValueContext& ctx) {
        T value{};
        size_t before = ctx.errorCount();
        FieldTraits<T>::Load(value, j, ctx);
        if (ctx.errorCount() == before) set(*OwnerOf<Owner>(o), value);
      };
    }
    return p;
  }
  template <class Get, class Set>
  static PropertyInfo MakeKeyed(std::string name, std::string missing, Get get, Set set) {
    using T = std::decay_t<
        std::remove_pointer_t<std::invoke_result_t<Get, const Owner&, const std::string&>>>;
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = KindOfValue<T>();
    p.form = PropertyInfo::Form::Keyed;
    p.read = [get, missing](const void* o, const std::string& key, ReadContext& ctx,
                            std::string* error) -> Json {
      const T* value = get(*OwnerOf<Owner>(o), key);
      if (value) return FieldTraits<T>::Save(*value, ctx);
      *error = missing + " \"" + key + "\"";
      return nullptr;
    };
    if constexpr (!std::is_null_pointer_v<Set>) {
      p.write = [set](void* o, const std::string& key, const Json& j, ValueContext& ctx) {
        T value{};
        size_t before = ctx.errorCount();
        FieldTraits<T>::Load(value, j, ctx);
        if (ctx.errorCount() == before) set(*OwnerOf<Owner>(o), key, value);
      };
    }
    return p;
  }
  template <class Get>
  static PropertyInfo MakeMaterial(std::string name, Get get,
                                   std::function<Json(const Material*, ReadContext&)> all) {
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = {ValueKind::Material};
    p.form = PropertyInfo::Form::Material;
    p.material = [get](const void* o, size_t) -> const Material* {
      return get(*OwnerOf<Owner>(o));
    };
    p.read = [get, all](const void* o, const std::string&, ReadContext& ctx, std::string*) {
      return all(get(*OwnerOf<Owner>(o)), ctx);
    };
    return p;
  }
  template <class Get, class Count>
  static PropertyInfo MakeSlots(std::string name, Get get, Count count) {
    PropertyInfo p;
    p.name = std::move(name);
    p.kind = {ValueKind::Material};
    p.form = PropertyInfo::Form::Materials;
    p.material = [get](const void* o, size_t slot) -> const Material* {
      return get(*OwnerOf<Owner>(o), slot);
    };
    p.slots = [count](const void* o) -> size_t { return count(*OwnerOf<Owner>(o)); };
    return p;
  }

 private:
  std::vector<PropertyInfo>* list_;
};

// An event-list argument converted once, when the list loads, into the operation's own C++
// value (a reference is resolved then), and kept bound to the operation.
class BoundArg {
 public:
  virtual ~BoundArg() = default;
  // Calls the operation on `target` with the value; a target of another type is a scene fault.
  virtual void Call(Component& target) const = 0;
  // The value as scenes and traces write it.
  virtual Json Save(ReadContext& ctx) const = 0;
  // The same argument with its references moved into a copy of a template.
  virtual std::shared_ptr<const BoundArg> Remapped(const HandleMap& m) const = 0;
};

struct OpInfo {
  std::string name;
  std::string description;  // what a call does (.Doc)
  std::vector<std::string> paramKinds;
  std::vector<std::string> paramNames;  // for the reference; empty until named with Params
  std::vector<std::type_index> paramTypes;
  // Arguments arrive as JSON in scene form ({"ref": ...}), or in the resolved form
  // ({"$handle": ...}) that only a ResolvedValueContext reads: the form the runtime made itself.
  std::function<void(Component&, const Json* args, size_t count, ValueContext& ctx)> call;
  // For an operation of one argument: converts it (problems go to `ctx`) and binds it.
  std::function<std::shared_ptr<const BoundArg>(const Json& arg, ValueContext& ctx)> bind;
  // Checks argument `index` against its kind and gives its resolved form (references become
  // handles), so an event list resolves its targets once, when it is loaded.
  std::function<Json(const Json& arg, size_t index, ValueContext& ctx)> resolveArg;
  // The event lists of the target that the operation raises before it returns, by field name:
  // what validate follows to find lists that reach themselves.
  std::vector<std::string> raises;
  size_t arity() const { return paramKinds.size(); }
};

// One thing a component's set-up must give it to work, stated beside its registration so a
// set-up check can read it: a reference field that must be set, a component that must sit on
// the same object, a child it reaches by index, a tag the objects it meets must carry.
struct SetupNeed {
  enum class Kind { Reference, Sibling, Child, Tag };
  Kind kind = Kind::Reference;
  std::string what;  // the field, the component type, the child index or the tag
  std::string why;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<sc::Component>()> create;
  std::function<std::unique_ptr<sc::Component>(const sc::Component&)> clone;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<PropertyInfo> properties;  // engine members beside the fields
  // Called when a component of this type is made or copied into a scene, before its life cycle
  // (for engine types that keep a book of their kind, such as the main camera).
  std::function<void(sc::Component&)> added;
  uint32_t phases = 0;
  size_t bytes = 0;         // a component's own size
  bool isEngine = false;    // engine components: their fields are the engine's, not the game's
  std::string group;        // the folder it is registered from, for the reference
  std::string description;  // one line: what it does
  std::vector<SetupNeed> needs;
  bool needsStated = false;  // set by any Needs... call, NeedsNothing among them

  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  const PropertyInfo* FindProperty(std::string_view n) const;
};

struct RecordInfo {
  std::string name;
  std::string description;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view n) const;
};

struct EnumInfo {
  std::string name;
  std::string description;
  std::vector<std::pair<std::string, long long>> values;
  const std::string* NameOf(long long v) const;
  const long long* ValueOf(std::string_view n) const;
};

template <class C, class T, class F>
class BoundArgOf final : public BoundArg {
 public:
  BoundArgOf(F call, T value) : call_(std::move(call)), value_(std::move(value)) {}
  void Call(Component& target) const override {
    auto* self = dynamic_cast<C*>(&target);
    if (!self) throw SceneFault("an event argument bound for another component type");
    T value = value_;  // the operation may take it by value or by reference
    call_(*self, value);
  }
  Json Save(ReadContext& ctx) const override { return FieldTraits<T>::Save(value_, ctx); }
  std::shared_ptr<const BoundArg> Remapped(const HandleMap& m) const override {
    T value = value_;
    FieldTraits<T>::Remap(value, m);
    return std::make_shared<BoundArgOf>(call_, std::move(value));
  }

 private:
  F call_;
  T value_;
};

// OpInfo::bind for an operation `call(C&, T)` of one argument.
template <class C, class T, class F>
std::function<std::shared_ptr<const BoundArg>(const Json&, ValueContext&)> Binder(F call) {
  return [call](const Json& arg, ValueContext& ctx) -> std::shared_ptr<const BoundArg> {
    T value{};
    size_t before = ctx.errorCount();
    FieldTraits<T>::Load(value, arg, ctx);
    if (ctx.errorCount() != before) return nullptr;
    return std::make_shared<BoundArgOf<C, T, F>>(call, std::move(value));
  };
}

template <class T>
Json ResolveArg(const Json& arg, ValueContext& ctx) {
  T value{};
  FieldTraits<T>::Load(value, arg, ctx);
  if constexpr (IsRef<T>::value) {
    return SceneValueContextResolved(value.handle());
  } else {
    return arg;
  }
}

template <class... A>
std::function<Json(const Json&, size_t, ValueContext&)> ArgResolver() {
  return [](const Json& arg, size_t index, ValueContext& ctx) -> Json {
    using Fn = Json (*)(const Json&, ValueContext&);
    constexpr Fn table[] = {&ResolveArg<A>..., nullptr};
    if (index >= sizeof...(A)) return arg;
    return table[index](arg, ctx);
  };
}

// The component type a reference field points at (void for objects, transforms, materials).
template <class T>
struct RefTarget {
  using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
  using type = T;
};
template <class T>
std::type_index RefTargetType() {
  using X = typename RefTarget<T>::type;
  if constexpr (!std::is_void_v<X>) {
    if constexpr (RefTraits<X>::kKind == SlotTable::Kind::Component) return typeid(X);
  }
  return typeid(void);
}

template <class Owner>
class FieldListBuilder {
 public:
  explicit FieldListBuilder(std::vector<FieldInfo>& fields) : fields_(&fields) {}
  template <class T>
  FieldListBuilder& Field(std::string name, T Owner::*member) {
    fields_->push_back(MakeField(std::move(name), member, true));
    return *this;
  }
  template <class T>
  FieldListBuilder& Private(std::string name, T Owner::*member) {
    fields_->push_back(MakeField(std::move(name), member, false));
    return *this;
  }
  // A read-only value computed from the owner (a static such as `_instance`, say), of `kind`.
  FieldListBuilder& Computed(std::string name, ValueKind kind,
                             std::function<Json(const Owner&, ReadContext&)> get) {
    FieldInfo f;
    f.name = std::move(name);
    f.isPublic = false;
    f.kind = kind.what();
    f.readKind = kind;
    f.read = [get](const void* o, ReadContext& ctx) { return get(*Self(o), ctx); };
    f.remap = [](void*, const HandleMap&) {};
    f.address = [](const void*) -> const void* { return nullptr; };
    fields_->push_back(std::move(f));
    return *this;
  }
  // What the field registered just before means: a sentence or two (its unit, what reads or
  // changes it, a typical value), for `describe`, the reference page and the schemas.
  FieldListBuilder& Doc(std::string text) {
    if (fields_->empty()) BrokenInvariant("Doc describes the last field; there is none");
    fields_->back().description = std::move(text);
    return *this;
  }

 protected:
  static const Owner* Self(const void* o) { return OwnerOf<Owner>(o); }
  static Owner* Self(void* o) { return OwnerOf<Owner>(o); }

  template <class T>
  static FieldInfo MakeField(std::string name, T Owner::*member, bool isPublic) {
    FieldInfo f;
    f.name = std::move(name);
    f.isPublic = isPublic;
    f.kind = FieldTraits<T>::Describe();
    f.size = sizeof(T);
    f.valueType = typeid(T);
    f.refType = RefTargetType<T>();
    f.read = [member](const void* o, ReadContext& ctx) {
      return FieldTraits<T>::Save(Self(o)->*member, ctx);
    };
    f.write = [member](void* o, const Json& j, ValueContext& ctx) {
      FieldTraits<T>::Load(Self(o)->*member, j, ctx);
    };
    f.remap = [member](void* o, const HandleMap& m) { FieldTraits<T>::Remap(Self(o)->*member, m); };
    f.address = [member](const void* o) -> const void* { return &(Self(o)->*member); };
    if constexpr (IsVectorLike<T>::value) {
      f.elementSize = sizeof(typename T::value_type);
      f.elementType = typeid(typename T::value_type);
      f.refType = RefTargetType<typename T::value_type>();
      f.elements = [member](const void* o) -> std::pair<const void*, size_t> {
        const auto& v = Self(o)->*member;
        return {v.data(), v.size() * sizeof(typename T::value_type)};
      };
      f.heldBytes = [member](const void* o) {
        return (Self(o)->*member).size() * sizeof(typename T::value_type);
      };
    } else if constexpr (std::is_same_v<T, std::string>) {
      f.heldBytes = [member](const void* o) { return (Self(o)->*member).size(); };
    }
    return f;
  }
  std::vector<FieldInfo>* fields_;
};

template <class C>
class TypeBuilder : public FieldListBuilder<C> {
 public:
  explicit TypeBuilder(TypeInfo& info) : FieldListBuilder<C>(info.fields), info_(&info) {}
  // Members of a base class register on the derived type as its own.
  template <class T, class B>
  requires std::is_base_of_v<B, C> TypeBuilder& Field(std::string name, T B::*member) {
    this->fields_->push_back(this->MakeField(std::move(name), static_cast<T C::*>(member), true));
    return *this;
  }
  template <class T, class B>
  requires std::is_base_of_v<B, C> TypeBuilder& Private(std::string name, T B::*member) {
    this->fields_->push_back(this->MakeField(std::move(name), static_cast<T C::*>(member), false));
    return *this;
  }
  TypeBuilder& Computed(std::string name, ValueKind kind,
                        std::function<Json(const C&, ReadContext&)> get) {
    FieldListBuilder<C>::Computed(std::move(name), kind, std::move(get));
    return *this;
  }
  // Engine members beside the fields (PropertyListBuilder says how each reads and writes).
  template <class Get, class Set = std::nullptr_t>
  TypeBuilder& Property(std::string name, Get get, Set set = nullptr) {
    info_->properties.push_back(
        Props::MakeProperty(std::move(name), std::move(get), std::move(set)));
    return Last(Member::Property);
  }
  template <class Get, class Set = std::nullptr_t>
  TypeBuilder& KeyedProperty(std::string name, std::string missing, Get get, Set set = nullptr) {
    info_->properties.push_back(
        Props::MakeKeyed(std::move(name), std::move(missing), std::move(get), std::move(set)));
    return Last(Member::Property);
  }
  template <class Get>
  TypeBuilder& MaterialProperty(std::string name, Get get,
                                std::function<Json(const Material*, ReadContext&)> all) {
    info_->properties.push_back(Props::MakeMaterial(std::move(name), std::move(get), all));
    return Last(Member::Property);
  }
  template <class Get, class Count>
  TypeBuilder& MaterialSlots(std::string name, Get get, Count count) {
    info_->properties.push_back(Props::MakeSlots(std::move(name), std::move(get), count));
    return Last(Member::Property);
  }
  // What the member registered just before (a field, a property or an operation) means, in a
  // sentence or two. An operation or a property is the last member while no field came after.
  TypeBuilder& Doc(std::string text) {
    bool fieldSince = this->fields_->size() != fieldsAtLast_;
    if (last_ == Member::Op && !fieldSince) {
      info_->ops.back().description = std::move(text);
    } else if (last_ == Member::Property && !fieldSince) {
      info_->properties.back().description = std::move(text);
    } else {
      FieldListBuilder<C>::Doc(std::move(text));
    }
    return *this;
  }
  // What a working component needs from its set-up (see SetupNeed). Each call adds one.
  TypeBuilder& NeedsReference(std::string field, std::string why) {
    if (!info_->FindField(field))
      BrokenInvariant(info_->name + " needs reference \"" + field + "\": no such field");
    return Need(SetupNeed::Kind::Reference, std::move(field), std::move(why));
  }
  TypeBuilder& NeedsSibling(std::string type, std::string why) {
    return Need(SetupNeed::Kind::Sibling, std::move(type), std::move(why));
  }
  TypeBuilder& NeedsChild(int index, std::string why) {
    return Need(SetupNeed::Kind::Child, std::to_string(index), std::move(why));
  }
  TypeBuilder& NeedsTag(std::string tag, std::string why) {
    return Need(SetupNeed::Kind::Tag, std::move(tag), std::move(why));
  }
  // Works with whatever the scene gives (its fields' defaults included).
  TypeBuilder& NeedsNothing() {
    info_->needsStated = true;
    return *this;
  }
  TypeBuilder& OnAdded(void (*fn)(C&)) {
    info_->added = [fn](sc::Component& c) { fn(static_cast<C&>(c)); };
    return *this;
  }
  // A public operation. Its arguments convert from JSON through FieldTraits; a result is
  // dropped.
  template <class R, class Base, class... A>
  TypeBuilder& Op(std::string name, R (Base::*fn)(A...)) {
    static_assert(std::is_base_of_v<Base, C>);
    return AddOp<A...>(std::move(name), [fn](C& c, A... a) { (c.*fn)(std::forward<A>(a)...); });
  }
  template <class R, class Base, class... A>
  TypeBuilder& Op(std::string name, R (Base::*fn)(A...) const) {
    static_assert(std::is_base_of_v<Base, C>);
    return AddOp<A...>(std::move(name), [fn](C& c, A... a) { (c.*fn)(std::forward<A>(a)...); });
  }
  // An operation that starts the routine `fn` makes, as a call by name starts it: each call
  // runs one more, independent of any already running.
  template <class Base>
  TypeBuilder& RoutineOp(std::string name, Routine (Base::*fn)()) {
    static_assert(std::is_base_of_v<Base, C>);
    return AddOp<>(std::move(name), [fn](C& c) { c.StartCoroutine((c.*fn)()); });
  }
  // An operation given as a function of the component (for overloads and built-ins): a lambda
  // taking the component first, then the operation's arguments.
  //   .OpFn("InitializeRemoteConfig", [](AnalyticEvents& a) { ... })
  template <class F>
  TypeBuilder& OpFn(std::string name, F fn) {
    return OpFnOf(std::move(name), std::function(std::move(fn)));
  }
  template <class... A>
  TypeBuilder& OpFn(std::string name, std::function<void(C&, A...)> fn) {
    return OpFnOf(std::move(name), std::move(fn));
  }
  // Names the parameters of the operation registered just before, in order.
  TypeBuilder& Params(std::initializer_list<const char*> names) {
    if (info_->ops.empty()) BrokenInvariant("Params names the last operation; there is none");
    OpInfo& op = info_->ops.back();
    if (names.size() != op.arity())
      BrokenInvariant("Params of " + info_->name + "." + op.name + ": " +
                      std::to_string(names.size()) + " names for " + std::to_string(op.arity()) +
                      " parameter(s)");
    op.paramNames.assign(names.begin(), names.end());
    return *this;
  }
  // Names the event-list fields that the operation registered just before raises at once (not
  // from a tween or a routine later), so validate can tell a wiring that raises itself.
  TypeBuilder& Raises(std::initializer_list<const char*> fields) {
    if (info_->ops.empty()) BrokenInvariant("Raises names the last operation; there is none");
    OpInfo& op = info_->ops.back();
    for (const char* name : fields) {
      const FieldInfo* f = info_->FindField(name);
      if (!f || f->valueType != typeid(EventList))
        BrokenInvariant("Raises of " + info_->name + "." + op.name + ": \"" + name +
                        "\" is not an event-list field registered before it");
      op.raises.emplace_back(name);
    }
    return *this;
  }
  // What the component does, in one line, for the reference.
  TypeBuilder& Describe(std::string text) {
    info_->description = std::move(text);
    return *this;
  }

 private:
  template <class R, class Self, class... A>
  TypeBuilder& OpFnOf(std::string name, std::function<R(Self, A...)> fn) {
    static_assert(std::is_same_v<Self, C&>, "an operation's function takes the component first");
    return AddOp<A...>(std::move(name),
                       [fn = std::move(fn)](C& c, A... a) { fn(c, std::forward<A>(a)...); });
  }
  // Registers `call`, taking arguments A... that convert from JSON through FieldTraits.
  template <class... A, class F>
  TypeBuilder& AddOp(std::string name, F call) {
    OpInfo op;
    op.name = std::move(name);
    (op.paramKinds.push_back(FieldTraits<std::decay_t<A>>::Describe()), ...);
    (op.paramTypes.push_back(typeid(std::decay_t<A>)), ...);
    // The binder copies the callable before the call takes it over.
    if constexpr (sizeof...(A) == 1) {
      op.bind = Binder<C, std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>>(call);
    }
    op.call = [call = std::move(call)](sc::Component& c, const Json* args, size_t n,
                                       ValueContext& ctx) {
      CallWith<A...>(static_cast<C&>(c), call, args, n, ctx, std::index_sequence_for<A...>{});
    };
    op.resolveArg = ArgResolver<std::decay_t<A>...>();
    info_->ops.push_back(std::move(op));
    return Last(Member::Op);
  }
  // Fields are counted rather than marked, as the base's Field knows nothing of this builder.
  enum class Member { Field, Op, Property };
  TypeBuilder& Last(Member m) {
    last_ = m;
    fieldsAtLast_ = this->fields_->size();
    return *this;
  }
  TypeBuilder& Need(SetupNeed::Kind kind, std::string what, std::string why) {
    info_->needs.push_back({kind, std::move(what), std::move(why)});
    info_->needsStated = true;
    return *this;
  }
  template <class... A, class F, size_t... I>
  static void CallWith(C& c, const F& call, const Json* args, size_t n, ValueContext& ctx,
                       std::index_sequence<I...>) {
    CheckArity(n, sizeof...(A));
    std::tuple<std::decay_t<A>...> values;
    (FieldTraits<std::decay_t<A>>::Load(std::get<I>(values), args[I], ctx), ...);
    ctx.ThrowIfFailed();
    call(c, std::get<I>(values)...);
  }
  static void CheckArity(size_t given, size_t wanted) {
    if (given != wanted) {
      throw SceneFault("operation takes " + std::to_string(wanted) + " argument(s), given " +
                       std::to_string(given));
    }
  }
  using Props = PropertyListBuilder<C>;
  TypeInfo* info_;
  Member last_ = Member::Field;
  size_t fieldsAtLast_ = 0;
};

template <class T>
constexpr bool Overrides(void (T::*)()) {
  return true;
}
constexpr bool Overrides(void (sc::Component::*)()) {
  return false;
}

class Registry {
 public:
  Registry();
  template <class C>
  TypeBuilder<C> Component(std::string name) {
    static_assert(std::is_base_of_v<sc::Component, C>);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(C);
    info->group = group_;
    info->bytes = sizeof(C);
    info->create = [] { return std::unique_ptr<sc::Component>(new C()); };
    info->clone = [](const sc::Component& c) {
      return std::unique_ptr<sc::Component>(new C(static_cast<const C&>(c)));
    };
    if (Overrides(&C::Update)) info->phases |= kPhaseUpdate;
    if (Overrides(&C::LateUpdate)) info->phases |= kPhaseLateUpdate;
    if (Overrides(&C::FixedUpdate)) info->phases |= kPhaseFixedUpdate;
    TypeInfo& ref = *info;
    AddType(std::move(info));
    return TypeBuilder<C>(ref);
  }
  template <class R>
  FieldListBuilder<R> Record(std::string name, std::string description = {}) {
    auto info = std::make_unique<RecordInfo>();
    info->name = std::move(name);
    info->description = std::move(description);
    info->type = typeid(R);
    RecordInfo& ref = *info;
    records_.emplace(ref.type, std::move(info));
    return FieldListBuilder<R>(ref.fields);
  }
  template <class E>
  void Enum(std::string name, std::vector<std::pair<std::string, E>> values,
            std::string description = {}) {
    auto info = std::make_unique<EnumInfo>();
    info->name = std::move(name);
    info->description = std::move(description);
    for (auto& [n, v] : values) info->values.emplace_back(n, static_cast<long long>(v));
    enums_.emplace(std::type_index(typeid(E)), std::move(info));
  }

  const TypeInfo* FindType(std::string_view name) const;
  const TypeInfo* FindType(std::type_index t) const;
  template <class C>
  const TypeInfo& TypeOf() const {
    const TypeInfo* t = FindType(typeid(C));
    if (!t) BrokenInvariant(std::string("type is not registered: ") + typeid(C).name());
    return *t;
  }
  const RecordInfo* FindRecord(std::type_index t) const;
  const EnumInfo* FindEnum(std::type_index t) const;
  // Every value name of every enumeration (for tools that list names, such as fuzzing).
  std::vector<std::string> EnumValueNames() const {
    std::vector<std::string> names;
    for (const auto& [type, info] : enums_) {
      for (const auto& value : info->values) names.push_back(value.first);
    }
    return names;
  }
  const std::vector<const TypeInfo*>& types() const { return order_; }
  // Every registered record and enumeration, for the reference and the schemas.
  std::vector<const RecordInfo*> records() const {
    std::vector<const RecordInfo*> out;
    for (const auto& [type, info] : records_) out.push_back(info.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
  }
  std::vector<const EnumInfo*> enums() const {
    std::vector<const EnumInfo*> out;
    for (const auto& [type, info] : enums_) out.push_back(info.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
  }
  // The folder the types registered from now on belong to ("harvest"), for the reference.
  void SetGroup(std::string group) { group_ = std::move(group); }
  const std::vector<OpInfo>& builtinOps() const { return builtins_; }
  // The operation of that name: the type's own, then the built-ins every component takes.
  const OpInfo* FindOp(const TypeInfo& type, std::string_view name) const;
  // A set-up rule (setup_rules.h) of a type already registered; a name the type lacks is a
  // broken invariant, found at start-up.
  void AddSetupRule(SetupRule rule);
  const std::vector<SetupRule>& setupRules() const { return setupRules_; }

  // The members of every object (position, active, ...), registered once.
  PropertyListBuilder<GameObject> ObjectProperties() {
    return PropertyListBuilder<GameObject>(objectProperties_);
  }
  const std::vector<PropertyInfo>& objectProperties() const { return objectProperties_; }
  const PropertyInfo* FindObjectProperty(std::string_view name) const;
  // The members every component has (enabled).
  const std::vector<PropertyInfo>& builtinProperties() const { return builtinProperties_; }
  // The property of that name: the type's own, then the built-ins every component has.
  const PropertyInfo* FindProperty(const TypeInfo& type, std::string_view name) const;

 private:
  void AddType(std::unique_ptr<TypeInfo> info);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
  std::vector<const TypeInfo*> order_;
  std::map<std::type_index, std::unique_ptr<RecordInfo>> records_;
  std::map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
  std::vector<OpInfo> builtins_;
  std::vector<PropertyInfo> objectProperties_;
  std::vector<PropertyInfo> builtinProperties_;
  std::vector<SetupRule> setupRules_;
  std::string group_;
};

// GameObject's members, in object_properties.cpp; the registry calls it when it is made.
void RegisterObjectProperties(Registry& r);

}  // namespace sc
