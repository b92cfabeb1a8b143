#pragma once
// Which component a field's address lies in. One component's code may trip over another's
// unset reference (the tool cuts a crop whose `fieldGrow` was left out); the fault then names
// the crop, its type and the field, not the tool that was running. Kept as components come and
// go, read only when a fault's field is not the running component's.
#include <cstddef>
#include <cstdint>
#include <map>

namespace sc {

class Component;

class ComponentPlaces {
 public:
  void Add(const Component& c, size_t bytes) { byStart_[Start(&c)] = {bytes, &c}; }
  void Remove(const Component& c) { byStart_.erase(Start(&c)); }
  // The component whose own bytes hold `address`; null when none does (a list's elements live
  // outside their component).
  const Component* Holding(const void* address) const {
    uintptr_t at = Start(address);
    auto it = byStart_.upper_bound(at);
    if (it == byStart_.begin()) return nullptr;
    --it;
    return at - it->first < it->second.bytes ? it->second.component : nullptr;
  }

 private:
  struct Place {
    size_t bytes;
    const Component* component;
  };
  static uintptr_t Start(const void* p) { return reinterpret_cast<uintptr_t>(p); }
  std::map<uintptr_t, Place> byStart_;
};

}  // namespace sc
