#pragma once
// A designer-set list. Indexing outside it is a scene fault rather than undefined behaviour.
#include <string>
#include <vector>

#include "platform/core/fault.h"

namespace sc {

template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  T& operator[](long long i) { return this->data()[Check(i)]; }
  const T& operator[](long long i) const { return this->data()[Check(i)]; }
  // The ends of an empty list are outside it too.
  T& front() { return this->data()[Check(0)]; }
  const T& front() const { return this->data()[Check(0)]; }
  T& back() { return this->data()[Check(static_cast<long long>(this->size()) - 1)]; }
  const T& back() const { return this->data()[Check(static_cast<long long>(this->size()) - 1)]; }
  int Count() const { return static_cast<int>(this->size()); }

 private:
  size_t Check(long long i) const {
    if (i < 0 || static_cast<size_t>(i) >= this->size()) {
      throw SceneFault("index " + std::to_string(i) + " is outside a list of " +
                           std::to_string(this->size()),
                       this);
    }
    return static_cast<size_t>(i);
  }
};

}  // namespace sc
