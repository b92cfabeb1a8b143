#include "platform/view/particle_puffs.h"

#include <algorithm>
#include <cmath>

#include "platform/view/particles.h"

namespace sc {

namespace {

constexpr uint32_t kBurstIndices = 0x40000000u;  // burst puffs count from here

// An index from a whole number held in a double (any size): its value modulo 2^30.
uint32_t Wrapped(double n) {
  return static_cast<uint32_t>(std::fmod(n, 1073741824.0));
}

// A looping emitter's steady flow: place i of a lifetime's worth, a fresh puff every lifetime.
// Every place is looked at (at most the emitter's limit of them), as the youngest puffs may
// sit in any.
void LoopingFlow(double rate, double life, double since, std::vector<Puff>& out) {
  double places =
      std::min(static_cast<double>(ParticleEmitter::kMaxParticlesLimit), std::ceil(rate * life));
  for (int i = 0; i < static_cast<int>(places); ++i) {
    double born = i / rate;
    if (since < born) break;
    float age = static_cast<float>(std::fmod(since - born, life)) / static_cast<float>(life);
    out.push_back({static_cast<uint32_t>(i), age});
  }
}

// A single round's steady puffs: one every 1 / rate seconds while `duration` lasts.
void OneRound(double rate, double life, double duration, double since, int cap,
              std::vector<Puff>& out) {
  double last = std::min(std::floor(since * rate), std::ceil(duration * rate) - 1);
  double first = std::max(0.0, std::floor((since - life) * rate) + 1);
  for (double j = last; j >= first && cap > 0; --j, --cap) {
    out.push_back({Wrapped(j), static_cast<float>((since - j / rate) / life)});
  }
}

void Bursts(const ParticleEmitter& e, double life, double duration, double since, int cap,
            std::vector<Puff>& out) {
  double round =
      e.loop ? std::max(duration, static_cast<double>(ParticleEmitter::kShortestLoop)) : duration;
  for (int b = 0; b < e.bursts.Count(); ++b) {
    const ParticleBurst& burst = e.bursts[b];
    double at = std::max(0.0, static_cast<double>(burst.time));
    int count = std::min(std::max(burst.count, 0), cap);
    if (count == 0 || !(at <= duration)) continue;
    // The latest round whose burst has come, back to the first whose puffs still live.
    double k = e.loop ? std::floor((since - at) / round) : 0;
    for (int made = 0; k >= 0 && made < cap; --k, made += count) {
      double age = since - (k * round + at);
      if (!(age >= 0) || !(age < life)) {
        if (age < 0) continue;
        break;
      }
      for (int c = 0; c < count; ++c) {
        uint32_t index = kBurstIndices + Wrapped(k * 1000003.0 + b * 4099.0 + c);
        out.push_back({index, static_cast<float>(age / life)});
      }
    }
  }
}

}  // namespace

void LivePuffs(const ParticleEmitter& e, double since, int cap, std::vector<Puff>& out) {
  out.clear();
  cap = std::min(cap, std::clamp(e.maxParticles, 0, ParticleEmitter::kMaxParticlesLimit));
  if (!(since >= 0) || cap <= 0) return;
  double life = std::max(static_cast<double>(e.lifetime), 0.01);
  double rate = std::max(static_cast<double>(e.rate), 0.0);
  double duration = std::max(static_cast<double>(e.duration), 0.0);
  if (!std::isfinite(life) || !std::isfinite(duration) || !std::isfinite(rate)) return;
  if (rate > 0) {
    if (e.loop) {
      LoopingFlow(rate, life, since, out);
    } else {
      OneRound(rate, life, duration, since, cap, out);
    }
  }
  Bursts(e, life, duration, since, cap, out);
  if (static_cast<int>(out.size()) > cap) {
    std::stable_sort(out.begin(), out.end(),
                     [](const Puff& a, const Puff& b) { return a.age < b.age; });
    out.resize(static_cast<size_t>(cap));
  }
}

}  // namespace sc
