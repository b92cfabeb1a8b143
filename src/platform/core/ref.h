#pragma once
// Weak handles between scene objects, components and assets.
//
// A Handle is a slot and a generation in the scene's SlotTable; slot 0 is null, so a zeroed
// handle is null. Freeing a slot bumps its generation, so every old handle to it reads as null
// (generations skip 0 when they wrap after 2^32 reuses of one slot). Ref<T> adds the table and
// the type. Reading a null Ref through -> or * is a scene fault (see fault.h), never a crash.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/fault.h"

namespace sc {

class Component;
class GameObject;
class Transform;
class Material;

struct Handle {
  uint32_t slot = 0;
  uint32_t gen = 0;
  bool IsNull() const { return slot == 0; }
  friend bool operator==(Handle a, Handle b) = default;
  friend bool operator<(Handle a, Handle b) {
    return a.slot != b.slot ? a.slot < b.slot : a.gen < b.gen;
  }
};

// Stable slots for everything a reference may point at.
class SlotTable {
 public:
  enum class Kind : uint8_t { Free, Object, Component, Material };
  SlotTable() : entries_(1) {}
  Handle Add(void* ptr, Kind kind);
  void Remove(Handle h);
  void* Get(Handle h, Kind kind) const {
    if (h.slot == 0 || h.slot >= entries_.size()) return nullptr;
    const Entry& e = entries_[h.slot];
    return (e.gen == h.gen && e.kind == kind) ? e.ptr : nullptr;
  }
  // How many slots the table has room for without growing.
  size_t capacity() const { return entries_.capacity(); }
  Kind KindOf(Handle h) const {
    if (h.slot == 0 || h.slot >= entries_.size() || entries_[h.slot].gen != h.gen)
      return Kind::Free;
    return entries_[h.slot].kind;
  }

 private:
  struct Entry {
    void* ptr = nullptr;
    uint32_t gen = 1;
    Kind kind = Kind::Free;
  };
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
};

// How a Ref<T> reads its slot. Components are the default; objects, transforms and materials
// specialise it in their own headers.
template <class T>
struct RefTraits {
  static constexpr SlotTable::Kind kKind = SlotTable::Kind::Component;
  static T* Cast(void* p) { return static_cast<T*>(static_cast<Component*>(p)); }
  static Handle HandleOf(const T& t) { return t.handle(); }
  static const SlotTable* TableOf(const T& t) { return &t.slots(); }
};

// Objects, transforms (read through their object's slot) and materials; defined beside them.
template <>
struct RefTraits<GameObject> {
  static constexpr SlotTable::Kind kKind = SlotTable::Kind::Object;
  static GameObject* Cast(void* p);
  static Handle HandleOf(const GameObject& g);
  static const SlotTable* TableOf(const GameObject& g);
};
template <>
struct RefTraits<Transform> {
  static constexpr SlotTable::Kind kKind = SlotTable::Kind::Object;
  static Transform* Cast(void* p);
  static Handle HandleOf(const Transform& t);
  static const SlotTable* TableOf(const Transform& t);
};
template <>
struct RefTraits<Material> {
  static constexpr SlotTable::Kind kKind = SlotTable::Kind::Material;
  static Material* Cast(void* p);
  static Handle HandleOf(const Material& m);
  static const SlotTable* TableOf(const Material& m);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) {
    if (target) {
      table_ = RefTraits<T>::TableOf(*target);
      handle_ = RefTraits<T>::HandleOf(*target);
    }
  }
  Ref(const T& target) : Ref(&target) {}
  Ref(const SlotTable* table, Handle h) : table_(table), handle_(h) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : Ref(other.get()) {}

  T* get() const {
    if (!table_) return nullptr;
    void* p = table_->Get(handle_, RefTraits<T>::kKind);
    return p ? RefTraits<T>::Cast(p) : nullptr;
  }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  const SlotTable* table() const { return table_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T& Deref() const {
    T* p = get();
    if (!p) throw UnsetReferenceFault(this);
    return *p;
  }
  const SlotTable* table_ = nullptr;
  Handle handle_;
};

}  // namespace sc
