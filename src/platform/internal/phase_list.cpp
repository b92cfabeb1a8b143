#include "platform/internal/phase_list.h"

#include <algorithm>

#include "platform/core/component.h"

namespace sc {
namespace {
bool Earlier(const auto& a, const auto& b) {
  return a.order < b.order;
}
}  // namespace

bool PhaseList::Live(const Component& c) {
  return c.live_;
}

bool PhaseList::Listed(const Component& c) const {
  return (c.phase_.listed & bit_) != 0;
}

void PhaseList::Unlist(Component& c) {
  c.phase_.listed = static_cast<uint8_t>(c.phase_.listed & ~bit_);
}

void PhaseList::Join(Component& c, uint64_t order) {
  if (!c.live_) return;  // it comes in when it is switched on
  c.phase_.listed |= bit_;
  entries_.push_back({&c, order});
}

void PhaseList::Revive(Component& c, uint64_t order) {
  if (order == 0) return;  // not joined yet: it joins live
  if (Listed(c)) {
    --dead_;
    return;
  }
  c.phase_.listed |= bit_;
  Insert({&c, order});
}

void PhaseList::Died(const Component& c) {
  if (Listed(c)) ++dead_;
}

void PhaseList::Insert(Entry e) {
  if (!walking_ || e.order < walkAt_) {
    behind_.push_back(e);
    return;
  }
  // Ahead of the running walk, which takes it in its place; most come in order, at the end.
  auto from = ahead_.begin() + static_cast<std::ptrdiff_t>(nextAhead_);
  ahead_.insert(std::upper_bound(from, ahead_.end(), e, Earlier<Entry, Entry>), e);
}

void PhaseList::MergeRevived() {
  if (ahead_.empty() && behind_.empty()) return;
  behind_.insert(behind_.end(), ahead_.begin(), ahead_.end());
  ahead_.clear();
  std::sort(behind_.begin(), behind_.end(), Earlier<Entry, Entry>);
  merged_.clear();
  merged_.reserve(entries_.size() + behind_.size());
  std::merge(entries_.begin(), entries_.end(), behind_.begin(), behind_.end(),
             std::back_inserter(merged_), Earlier<Entry, Entry>);
  entries_.swap(merged_);
  behind_.clear();
}

void PhaseList::Clear() {
  entries_.clear();
  ahead_.clear();
  behind_.clear();
  dead_ = 0;
}

}  // namespace sc
