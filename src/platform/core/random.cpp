/*
 * Expands one seed into four state words that Next steps with shifts and xors; the ranges scale
 * its output.
 */
#include "platform/core/random.h"

namespace sc {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances seed itself, so the four words all differ.
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  // An empty range draws nothing, so the sequence does not advance.
  if (max <= min) return min;
  // Widened before subtracting: INT_MIN to INT_MAX would overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
  // 24 random bits over 2^24 - 1 reach both ends exactly.
  double u = static_cast<double>(Next() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(min + (max - min) * u);
}

}  // namespace sc
