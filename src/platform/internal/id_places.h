#pragma once
// Where each id stands in a list: one probe, or a few, whatever the list's length. Made for a
// list that only grows at its end between squeezes, with ids that are never reused: places
// change only when the list is squeezed, and the table is made again then (Clear, then Add).
//
// Open addressing with linear probing, at most half full, ids spread by a multiplicative hash.
// Nothing is ever taken out but by Clear, so no gravestones.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sc {

class IdPlaces {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Forgets every id, sized for `expected` to come. Within the memory it once had, making the
  // table again allocates nothing, and costs the ids to come, not the most it ever held.
  void Clear(size_t expected) {
    Size(expected);
    count_ = 0;
  }
  // `id` is not in the table yet.
  void Add(uint64_t id, uint32_t place) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Put(id, place);
    ++count_;
  }
  uint32_t Find(uint64_t id) const {
    if (slots_.empty()) return kNone;
    for (size_t i = Home(id);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.place == kNone || s.id == id) return s.place;
    }
  }
  size_t size() const { return count_; }

 private:
  struct Slot {
    uint64_t id = 0;
    uint32_t place = kNone;
  };
  // Runs of eight ids keep together, in the order they rise, so ids walked in order (as lists
  // in start order are) share cache lines; the runs themselves are spread by the hash.
  size_t Home(uint64_t id) const {
    auto run = static_cast<size_t>(((id >> 3) * 0x9E3779B97F4A7C15ull) >> shift_);
    return (run + (id & 7)) & mask_;
  }
  void Put(uint64_t id, uint32_t place) {
    size_t i = Home(id);
    while (slots_[i].place != kNone) i = (i + 1) & mask_;
    slots_[i] = {id, place};
  }
  // Empty, with room for `expected` at most half full.
  void Size(size_t expected) {
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.clear();
    slots_.resize(size);
    mask_ = size - 1;
    shift_ = 64;
    for (size_t n = size; n > 1; n /= 2) --shift_;
  }
  // Twice the room. The two buffers trade places, so a table that once grew this far grows
  // again without allocating.
  void Grow() {
    spare_.swap(slots_);
    Size(spare_.size());
    for (const Slot& s : spare_) {
      if (s.place != kNone) Put(s.id, s.place);
    }
    spare_.clear();
  }

  std::vector<Slot> slots_, spare_;
  size_t count_ = 0;
  size_t mask_ = 0;
  int shift_ = 64;
};

}  // namespace sc
