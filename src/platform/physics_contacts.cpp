/*
 * Turns each step's overlaps into enter, stay and exit reports by merging them with the contacts
 * held from the step before. The merge walks both lists in the order Before gives, so overlaps
 * must arrive sorted that way, each pair once; the new held list then comes out sorted for the
 * next step. A pair gets its number on entering and keeps it while it stays held.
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
  size_t i = 0, j = 0;
  while (i < held_.size() || j < overlaps.size()) {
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
  // The merge leaves the reports in serial order. Sorting by number puts older contacts first: a
  // held (5,6) numbered 1 comes before a new (1,2) numbered 2.
  std::sort(reports.begin(), reports.end(),
            [](const ContactReport& x, const ContactReport& y) { return x.pair < y.pair; });
}

void ContactTracker::Forget(uint32_t serial) {
  // Dropped pairs get no Exit report. Erasing keeps the rest in order, which the next merge needs.
  std::erase_if(held_,
                [&](const Contact& c) { return c.a.serial == serial || c.b.serial == serial; });
}

bool ContactTracker::Holds(uint32_t serialA, uint32_t serialB) const {
  if (serialB < serialA) std::swap(serialA, serialB);
  return std::any_of(held_.begin(), held_.end(), [&](const Contact& c) {
    return c.a.serial == serialA && c.b.serial == serialB;
  });
}

}  // namespace sc
