#pragma once
// Trigger contacts from one physics step to the next. Platform-internal.
//
// Requirements: a pair reports enter on the first step it overlaps, stay on each following
// step, exit on the first step it no longer does. A collider that leaves the world (disabled,
// deactivated, destroyed) takes its contacts with it without an exit. Reports come in the order
// the pairs first touched, the same on every run.
// Assumptions: a collider is named by a serial that the world hands out each time it joins and
// never reuses, so one that leaves and comes back is a new collider and its old pairs cannot
// be mistaken for its new ones. The step's overlaps arrive sorted by serials, with no repeats.
// Algorithm: the held contacts stay sorted by serials; one merge walk against the step's
// overlaps gives stays (in both), exits (held only) and enters (overlap only, numbered on from
// the last pair made). The reports are then put in pair-number order.
// A collider that leaves between steps has its contacts marked, found through a chain of them
// per world slot, so leaving costs its own contacts only; the next merge walk drops them.
// Data: two vectors reused from step to step and a chain head per slot, so a steady step
// allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

namespace sc {

struct ColliderKey {
  uint32_t serial = 0;
  uint32_t slot = 0;  // where the world keeps it, for the caller's lookups
};

// One overlapping pair; a.serial < b.serial.
struct Overlap {
  ColliderKey a, b;
};

enum class ContactEvent : uint8_t { Enter, Stay, Exit };

struct ContactReport {
  ContactEvent event;
  ColliderKey a, b;
  uint64_t pair;  // the pair's number: the order of first touch
};

class ContactTracker {
 public:
  // Takes the step's overlaps and replaces `reports` with the step's reports.
  void Step(std::span<const Overlap> overlaps, std::vector<ContactReport>& reports);
  // Drops every contact of the collider, with no report.
  void Forget(ColliderKey collider);
  void Clear();
  size_t size() const { return held_.size() - forgotten_; }
  bool Holds(uint32_t serialA, uint32_t serialB) const;

 private:
  static constexpr uint32_t kEnd = UINT32_MAX;
  struct Contact {
    ColliderKey a, b;
    uint64_t pair;
    uint32_t nextOfA = kEnd, nextOfB = kEnd;  // the next held contact of a's slot, of b's slot
    bool forgotten = false;
  };
  void Unchain();
  void Chain();
  std::vector<Contact> held_, next_;
  std::vector<uint32_t> firstBySlot_;  // a slot's first held contact, or kEnd
  size_t forgotten_ = 0;
  uint64_t nextPair_ = 1;
};

}  // namespace sc
