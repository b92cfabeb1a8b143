#pragma once
// Memory for many objects of one size, at addresses that never move, taken and given back in
// any order and handed to the heap in a few blocks at the end. The physics world keeps its
// Bullet objects and shapes here: a field of thousands of colliders ends in a walk of its
// blocks instead of a heap free per collider, each touching memory far from the last. The
// owner destroys what it made (through Pooled) before the pool goes.
//
// Blocks grow geometrically (16 slots, doubling up to 1024), so a small scene holds little.
// Under the address sanitizer a slot given back is poisoned until it is taken again.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SC_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SC_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SC_POOL_POISON(p, n) ((void)(p), (void)(n))
#define SC_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sc {

template <size_t kSlotSize>
class SlotPool {
 public:
  static constexpr size_t kAlign = 16;
  static constexpr size_t kSlot = (kSlotSize + kAlign - 1) / kAlign * kAlign;

  SlotPool() = default;
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;
  ~SlotPool() {
    for (std::byte* block : blocks_) ::operator delete (block, std::align_val_t{kAlign});
  }

  void* Take() {
    void* p;
    if (!free_.empty()) {
      p = free_.back();
      free_.pop_back();
    } else {
      if (used_ == capacity_) Grow();
      p = blocks_.back() + kSlot * used_++;
    }
    SC_POOL_UNPOISON(p, kSlot);
    return p;
  }

  // Never allocates: the free list has room for every slot there is.
  void Give(void* p) {
    SC_POOL_POISON(p, kSlot);
    free_.push_back(p);
  }

 private:
  void Grow() {
    size_t slots = capacity_ == 0 ? 16 : std::min<size_t>(capacity_ * 2, 1024);
    blocks_.reserve(blocks_.size() + 1);
    auto* block = static_cast<std::byte*>(::operator new (kSlot* slots, std::align_val_t{kAlign}));
    blocks_.push_back(block);
    SC_POOL_POISON(block, kSlot * slots);
    total_ += slots;
    free_.reserve(total_);
    capacity_ = slots;
    used_ = 0;
  }

  std::vector<std::byte*> blocks_;
  std::vector<void*> free_;
  size_t capacity_ = 0, used_ = 0;  // of the newest block
  size_t total_ = 0;
};

// An object made in a pool: the unique_ptr runs its destructor (virtual where T's is) and
// gives the slot back.
template <class T, size_t kSlotSize>
struct PoolDelete {
  SlotPool<kSlotSize>* pool = nullptr;
  void operator()(T* p) const {
    p->~T();
    pool->Give(p);
  }
};

template <class T, size_t kSlotSize>
using Pooled = std::unique_ptr<T, PoolDelete<T, kSlotSize>>;

// Makes a U in `pool`, held as its base T.
template <class T, class U = T, size_t kSlotSize, class... Args>
Pooled<T, kSlotSize> MakePooled(SlotPool<kSlotSize>& pool, Args&&... args) {
  static_assert(sizeof(U) <= SlotPool<kSlotSize>::kSlot, "the pool's slots are too small");
  static_assert(alignof(U) <= SlotPool<kSlotSize>::kAlign, "the pool's slots are not aligned");
  void* slot = pool.Take();
  try {
    return Pooled<T, kSlotSize>(::new (slot) U(std::forward<Args>(args)...),
                                PoolDelete<T, kSlotSize>{&pool});
  } catch (...) {
    pool.Give(slot);
    throw;
  }
}

}  // namespace sc
