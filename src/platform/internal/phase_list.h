#pragma once
// The components of one per-frame phase (Update, LateUpdate or FixedUpdate), walked in the
// order they joined. A walk costs what is live, not what the scene holds: one switched off
// keeps its place until the switched-off are as many as the rest, and one switched back on
// after it was dropped goes back where it stood. Exactly as one list of everything that
// joined, walked front to back and skipping whatever is not live, would run them, also when
// a step switches on another that stands ahead of or behind the walk.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sc {

class Component;

// The per-frame phases a type takes part in: the ones it overrides.
enum PhaseFlags : uint32_t { kPhaseUpdate = 1, kPhaseLateUpdate = 2, kPhaseFixedUpdate = 4 };

class PhaseList {
 public:
  explicit PhaseList(uint8_t bit) : bit_(bit) {}

  // A component made since the last walk, live or not; `order` rises with each join.
  void Join(Component& c, uint64_t order);
  // Its OnEnable is about to run / its OnDisable: the list counts what it skips.
  void Revive(Component& c, uint64_t order);
  void Died(const Component& c);

  // Calls run(c) for each entry in join order, live or not (run skips what it must), and for
  // each one revived during the walk that stands ahead of it.
  template <class Run>
  void Walk(Run&& run);
  bool walking() const { return walking_; }

  // Drops the entries `gone` says (destroyed) and those not live, when asked to or when the
  // switched-off are too many; the gone ones must go before their memory does. Never during
  // a walk.
  template <class Gone>
  void Compact(bool dropGone, Gone&& gone);
  void Clear();

 private:
  struct Entry {
    Component* c;
    uint64_t order;
  };
  class WalkHold;
  void Insert(Entry e);
  void MergeRevived();
  void Unlist(Component& c);
  bool Listed(const Component& c) const;
  static bool Live(const Component& c);

  uint8_t bit_;
  std::vector<Entry> entries_;  // in join order
  size_t dead_ = 0;             // entries not live
  // Revived after they were dropped. Those ahead of a running walk are kept in order for it;
  // the rest wait, in any order, to be merged in before the next walk.
  std::vector<Entry> ahead_, behind_;
  std::vector<Entry> merged_;  // scratch for a merge
  bool walking_ = false;
  uint64_t walkAt_ = 0;  // order of the entry the walk is at
  size_t nextAhead_ = 0;
};

// Marks the walk for what it calls, and ends it however the walk ends.
class PhaseList::WalkHold {
 public:
  explicit WalkHold(PhaseList& list) : list_(list) {
    list_.walking_ = true;
    list_.nextAhead_ = 0;
  }
  ~WalkHold() { list_.walking_ = false; }
  WalkHold(const WalkHold&) = delete;
  WalkHold& operator=(const WalkHold&) = delete;

 private:
  PhaseList& list_;
};

template <class Run>
void PhaseList::Walk(Run&& run) {
  MergeRevived();
  WalkHold hold(*this);
  auto visit = [&](Entry e) {
    walkAt_ = e.order;
    run(e.c);
  };
  // Nothing joins during a walk, so the entries stay as they are; those revived ahead of the
  // walk come in between, in order.
  for (size_t i = 0, count = entries_.size(); i < count; ++i) {
    Entry e = entries_[i];
    while (nextAhead_ < ahead_.size() && ahead_[nextAhead_].order < e.order) {
      visit(ahead_[nextAhead_++]);
    }
    visit(e);
  }
  while (nextAhead_ < ahead_.size()) visit(ahead_[nextAhead_++]);
}

template <class Gone>
void PhaseList::Compact(bool dropGone, Gone&& gone) {
  if (walking_) return;
  MergeRevived();
  if (!dropGone && dead_ * 2 <= entries_.size() + 64) return;
  size_t out = 0;
  for (Entry e : entries_) {
    if (gone(e.c)) continue;
    if (!Live(*e.c)) {
      Unlist(*e.c);
      continue;
    }
    entries_[out++] = e;
  }
  entries_.resize(out);
  dead_ = 0;
}

}  // namespace sc
