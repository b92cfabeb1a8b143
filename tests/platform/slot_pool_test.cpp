// The pool of fixed-size slots the physics world makes its Bullet objects in: slots apart and
// aligned, where they stay while the pool grows, given-back slots taken again first, objects
// destroyed once as their own kind, and a failed construction leaving no slot behind.
#include "platform/internal/slot_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

namespace sc::test {
namespace {

using Pool = SlotPool<40>;  // rounds up to 48: not a power of two, so blocks are not either

TEST(SlotPool, SlotsAreApartAlignedAndStayWhereTheyAreAsThePoolGrows) {
  Pool pool;
  std::vector<uint64_t*> slots;
  // Past several blocks (16, 32, 64, ...).
  for (uint64_t i = 0; i < 300; ++i) {
    auto* p = static_cast<uint64_t*>(pool.Take());
    ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << "slot " << i;
    for (int k = 0; k < 6; ++k) p[k] = i * 10 + static_cast<uint64_t>(k);  // the whole slot
    slots.push_back(p);
  }
  std::set<uint64_t*> apart(slots.begin(), slots.end());
  EXPECT_EQ(apart.size(), slots.size());
  for (uint64_t i = 0; i < slots.size(); ++i) {
    for (int k = 0; k < 6; ++k) {
      ASSERT_EQ(slots[i][k], i * 10 + static_cast<uint64_t>(k)) << "slot " << i << " word " << k;
    }
  }
  for (uint64_t* p : slots) pool.Give(p);
}

TEST(SlotPool, GivenBackSlotsAreTakenAgainBeforeAnyNewOne) {
  Pool pool;
  std::vector<void*> slots;
  for (int i = 0; i < 20; ++i) slots.push_back(pool.Take());
  std::set<void*> given;
  for (int i = 0; i < 20; i += 3) {
    pool.Give(slots[static_cast<size_t>(i)]);
    given.insert(slots[static_cast<size_t>(i)]);
  }
  std::set<void*> again;
  for (size_t i = 0; i < given.size(); ++i) again.insert(pool.Take());
  EXPECT_EQ(again, given);
  void* fresh = pool.Take();
  EXPECT_EQ(std::count(slots.begin(), slots.end(), fresh), 0);
  pool.Give(fresh);
  for (void* p : slots) pool.Give(p);
}

struct Base {
  virtual ~Base() = default;
  int value = 0;
};
struct Counted : Base {
  explicit Counted(int* gone) : gone_(gone) { value = 7; }
  ~Counted() override { ++*gone_; }
  int* gone_;
};
struct Refuses : Base {
  Refuses() { throw std::runtime_error("no"); }
};

TEST(SlotPool, ObjectsAreDestroyedOnceAsTheirOwnKindAndTheirSlotsComeBack) {
  SlotPool<sizeof(Counted)> pool;
  int gone = 0;
  auto a = MakePooled<Base, Counted>(pool, &gone);
  auto b = MakePooled<Base, Counted>(pool, &gone);
  EXPECT_EQ(a->value, 7);
  Base* where = a.get();
  a.reset();
  EXPECT_EQ(gone, 1);
  auto c = MakePooled<Base, Counted>(pool, &gone);
  EXPECT_EQ(c.get(), where);
  c.reset();
  b.reset();
  EXPECT_EQ(gone, 3);
}

TEST(SlotPool, AConstructionThatThrowsGivesItsSlotBack) {
  SlotPool<sizeof(Counted)> pool;
  int gone = 0;
  auto first = MakePooled<Base, Counted>(pool, &gone);
  Base* where = first.get();
  first.reset();
  EXPECT_THROW((MakePooled<Base, Refuses>(pool)), std::runtime_error);
  auto next = MakePooled<Base, Counted>(pool, &gone);
  EXPECT_EQ(next.get(), where);
}

}  // namespace
}  // namespace sc::test
