/*
 * Hands out slots, the last freed first, and retires old handles by raising the slot's generation.
 */
#include "platform/core/ref.h"

namespace sc {

Handle SlotTable::Add(void* ptr, Kind kind) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.ptr = ptr;
  e.kind = kind;
  return {slot, e.gen};
}

void SlotTable::Remove(Handle h) {
  // A stale or repeated Remove stops here, so no slot enters free_ twice.
  if (h.slot == 0 || h.slot >= entries_.size() || entries_[h.slot].gen != h.gen) return;
  Entry& e = entries_[h.slot];
  e.ptr = nullptr;
  e.kind = Kind::Free;
  if (++e.gen == 0) e.gen = 1;
  free_.push_back(h.slot);
}

}  // namespace sc
