#pragma once
// A designer-set list (checked like List) that counts the writes made to it, so whatever was
// worked out from it (a path's distances, a clip's event order) is worked out again only after
// one. Every way in that can write counts: an index, the ends, assignment, resize, the scene
// form; reading never does.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/field_traits.h"
#include "platform/list.h"

namespace sc {

template <class T>
class CountedList {
 public:
  using value_type = T;

  CountedList() = default;
  CountedList(std::initializer_list<T> items) : list_(items) {}
  CountedList(std::vector<T> items) : list_(items.begin(), items.end()) {}  // NOLINT: as a list
  // A copy keeps the count: what was worked out for the original fits the copy.
  CountedList(const CountedList&) = default;
  CountedList(CountedList&&) = default;
  ~CountedList() = default;
  // Assigned, the count passes both its own and the other's, so nothing worked out before fits.
  CountedList& operator=(const CountedList& other) {
    if (this != &other) list_ = other.list_;
    Passed(other);
    return *this;
  }
  CountedList& operator=(CountedList&& other) noexcept {
    if (this != &other) list_ = std::move(other.list_);
    Passed(other);
    return *this;
  }
  CountedList& operator=(std::initializer_list<T> items) {
    list_ = items;
    ++changes_;
    return *this;
  }

  size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  int Count() const { return list_.Count(); }
  const T* data() const { return list_.data(); }
  const T* begin() const { return list_.data(); }
  const T* end() const { return list_.data() + list_.size(); }
  const T& operator[](long long i) const { return list_[i]; }
  const T& front() const { return list_.front(); }
  const T& back() const { return list_.back(); }

  T& operator[](long long i) {
    ++changes_;
    return list_[i];
  }
  T* begin() {
    ++changes_;
    return list_.data();
  }
  T* end() { return list_.data() + list_.size(); }
  void resize(size_t n) {
    ++changes_;
    list_.resize(n);
  }
  void push_back(T item) {
    ++changes_;
    list_.push_back(std::move(item));
  }
  void clear() {
    ++changes_;
    list_.clear();
  }

  // Bumped by every write: what was worked out at one count fits while it stays.
  uint64_t changes() const { return changes_; }

 private:
  void Passed(const CountedList& other) { changes_ = std::max(changes_, other.changes_) + 1; }

  List<T> list_;  // first: a fault names the field by this address
  uint64_t changes_ = 0;
};

template <class T>
struct IsVectorLike<CountedList<T>> : std::true_type {};
template <class T>
struct FieldTraits<CountedList<T>> : VectorTraits<CountedList<T>> {};

}  // namespace sc
