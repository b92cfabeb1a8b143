#pragma once
// Seeded random source (xoshiro256**, seeded by splitmix64): the same seed gives the same
// numbers on every machine, which the standard distributions do not promise.
#include <cstdint>

namespace sc {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // Integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  uint64_t s_[4];
};

}  // namespace sc
