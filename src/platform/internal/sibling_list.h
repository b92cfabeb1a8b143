#pragma once
// One level of the scene's tree, in order: an object's children, the roots or the templates.
// Taking a member out costs the same wherever it stands: it leaves a hole, and the holes go in
// one pass, order kept, the first time the list is read. A frame that destroys thousands of
// siblings with nobody reading the level in between pays one pass; a reader in between sees
// the live members in order, exactly as if each had been erased at once.
//
// Each member keeps its own slot (its place in the list, holes counted), reached through
// `SlotOf::Of` (a reference to it, or its value for a const member), so taking it out, and its
// index once compacted, need no search. No hole ever stands last, so the last entry is always a
// member.
#include <cstdint>
#include <vector>

namespace sc {

template <class T, class SlotOf>
class SiblingList {
 public:
  size_t size() const { return items_.size() - holes_; }
  bool empty() const { return items_.empty(); }
  // The members in order, holes gone.
  const std::vector<T*>& items() const {
    Compact();
    return items_;
  }
  T* back() const { return items_.empty() ? nullptr : items_.back(); }
  // Its index among the members; the caller knows it is one.
  size_t IndexOf(const T& member) const {
    Compact();
    return SlotOf::Of(member);
  }
  bool Holds(const T& x) const {
    uint32_t at = SlotOf::Of(x);
    return at < items_.size() && items_[at] == &x;
  }

  void Add(T& x) {
    SlotOf::Of(x) = static_cast<uint32_t>(items_.size());
    items_.push_back(&x);
  }
  // Takes `x` out if it is a member.
  void Remove(T& x) {
    if (!Holds(x)) return;
    uint32_t at = SlotOf::Of(x);
    if (at + 1 < items_.size()) {
      items_[at] = nullptr;
      ++holes_;
      return;
    }
    items_.pop_back();
    while (!items_.empty() && !items_.back()) {
      items_.pop_back();
      --holes_;
    }
  }
  void clear() {
    items_.clear();
    holes_ = 0;
  }

  // For walks that call nothing out: each member in order, holes skipped, nothing moved.
  template <class F>
  void ForEach(F&& f) const {
    for (T* x : items_) {
      if (x) f(*x);
    }
  }

 private:
  void Compact() const {
    if (holes_ == 0) return;
    size_t out = 0;
    for (T* x : items_) {
      if (!x) continue;
      SlotOf::Of(*x) = static_cast<uint32_t>(out);
      items_[out++] = x;
    }
    items_.resize(out);
    holes_ = 0;
  }

  // Compacted behind the const readers: what they see is the same either way.
  mutable std::vector<T*> items_;
  mutable uint32_t holes_ = 0;
};

}  // namespace sc
