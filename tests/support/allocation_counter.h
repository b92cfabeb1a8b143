#pragma once
// Replaces the global operator new and delete to count every heap allocation, for the programs
// that prove a steady frame allocates nothing. Include it in exactly one file of such a program:
// the replacements are ordinary definitions and a second copy would not link.
#include <atomic>
#include <cstdlib>
#include <new>

namespace sc::allocations {
inline std::atomic<long> made{0};

inline void* Allocate(std::size_t size, std::size_t align) {
  made.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = align > alignof(std::max_align_t)
                ? std::aligned_alloc(align, (size + align - 1) / align * align)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

inline void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
}  // namespace sc::allocations

void* operator new(std::size_t n) {
  return sc::allocations::Allocate(n, 0);
}
void* operator new[](std::size_t n) {
  return sc::allocations::Allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return sc::allocations::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return sc::allocations::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return sc::allocations::AllocateOrNull(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return sc::allocations::AllocateOrNull(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
