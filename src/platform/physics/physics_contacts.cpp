/*
 * Turns each step's list of touching pairs into enter, stay and exit reports by merging it with
 * the contacts held from the step before. Both lists must run in rising serial order, which the
 * merge relies on and Holds searches by. Between steps, Forget marks contacts through per-slot
 * chains of places in held_, so the chains are rebuilt when held_ is replaced.
 */
#include "platform/internal/physics_contacts.h"

#include <algorithm>
#include <utility>

namespace sc {

namespace {

// Pairs are ordered by the serials of their two colliders.
bool Before(ColliderKey a1, ColliderKey b1, ColliderKey a2, ColliderKey b2) {
  return a1.serial != a2.serial ? a1.serial < a2.serial : b1.serial < b2.serial;
}

}  // namespace

void ContactTracker::Step(std::span<const Overlap> overlaps, std::vector<ContactReport>& reports) {
  reports.clear();
  next_.clear();
  Unchain();
  size_t i = 0, j = 0;
  while (i < held_.size() || j < overlaps.size()) {
    if (i < held_.size() && held_[i].forgotten) {
      ++i;  // its collider left: no exit
      continue;
    }
    // Held (1,2) as pair 7 and (1,4) as pair 3, against overlaps (1,2) and (1,3) with 8 the next
    // number, give Stay 7, Enter 8, Exit 3.
    bool takeHeld =
        j == overlaps.size() ||
        (i < held_.size() && Before(held_[i].a, held_[i].b, overlaps[j].a, overlaps[j].b));
    bool takeNew = i == held_.size() || (j < overlaps.size() && Before(overlaps[j].a, overlaps[j].b,
                                                                       held_[i].a, held_[i].b));
    if (takeHeld) {
      const Contact& c = held_[i++];
      reports.push_back({ContactEvent::Exit, c.a, c.b, c.pair});
    } else if (takeNew) {
      const Overlap& o = overlaps[j++];
      Contact c{o.a, o.b, nextPair_++};
      next_.push_back(c);
      reports.push_back({ContactEvent::Enter, c.a, c.b, c.pair});
    } else {
      // Same serials: the slots are the overlap's, the number the held one's.
      Contact c{overlaps[j].a, overlaps[j].b, held_[i].pair};
      ++i, ++j;
      next_.push_back(c);
      reports.push_back({ContactEvent::Stay, c.a, c.b, c.pair});
    }
  }
  std::swap(held_, next_);
  forgotten_ = 0;
  Chain();
  // Pair numbers rise with each Enter, so older contacts report first: Exit 3, Stay 7, Enter 8 in
  // the example above.
  std::sort(reports.begin(), reports.end(),
            [](const ContactReport& x, const ContactReport& y) { return x.pair < y.pair; });
}

// Marks rather than erases, since the chains need places in held_ to stay put. The serial must
// match too, because slots are reused.
void ContactTracker::Forget(ColliderKey collider) {
  if (collider.slot >= firstBySlot_.size()) return;
  for (uint32_t k = firstBySlot_[collider.slot]; k != kEnd;) {
    Contact& c = held_[k];
    bool isA = c.a.slot == collider.slot;
    if (!c.forgotten && (isA ? c.a.serial : c.b.serial) == collider.serial) {
      c.forgotten = true;
      ++forgotten_;
    }
    k = isA ? c.nextOfA : c.nextOfB;
  }
}

void ContactTracker::Clear() {
  Unchain();
  held_.clear();
  forgotten_ = 0;
}

// The chains name places in held_: undone before it changes, made again after.
void ContactTracker::Unchain() {
  for (const Contact& c : held_) firstBySlot_[c.a.slot] = firstBySlot_[c.b.slot] = kEnd;
}

void ContactTracker::Chain() {
  for (size_t k = 0; k < held_.size(); ++k) {
    Contact& c = held_[k];
    uint32_t top = std::max(c.a.slot, c.b.slot);
    if (top >= firstBySlot_.size()) firstBySlot_.resize(size_t{top} + 1, kEnd);
    // Each contact heads both its slots' chains: with place 0 on slots (2,5) and place 1 on (2,6),
    // slot 2 starts at 1 and goes on to 0.
    c.nextOfA = std::exchange(firstBySlot_[c.a.slot], static_cast<uint32_t>(k));
    c.nextOfB = std::exchange(firstBySlot_[c.b.slot], static_cast<uint32_t>(k));
  }
}

bool ContactTracker::Holds(uint32_t serialA, uint32_t serialB) const {
  if (serialB < serialA) std::swap(serialA, serialB);
  // Held contacts stay in serial order.
  auto it = std::lower_bound(held_.begin(), held_.end(), std::pair{serialA, serialB},
                             [](const Contact& c, std::pair<uint32_t, uint32_t> key) {
                               return c.a.serial != key.first ? c.a.serial < key.first
                                                              : c.b.serial < key.second;
                             });
  // A forgotten contact stays in held_ until the next Step, so it is turned down here.
  return it != held_.end() && it->a.serial == serialA && it->b.serial == serialB && !it->forgotten;
}

}  // namespace sc
