#pragma once
// How many copies one pool may hold. Pools are sized by designer-set counts, so a mistyped
// count (a billion pickups, say) must be a reported fault and a full pool, never a run that
// fills the memory.
#include <algorithm>

namespace sc {

inline constexpr int kMaxPoolCopies = 10000;

// How many of `wanted` more copies a pool that already holds `held` may take.
inline int PoolRoom(int held, int wanted) {
  return std::clamp(kMaxPoolCopies - held, 0, std::max(wanted, 0));
}

}  // namespace sc
