#pragma once
// Which puffs of an emitter live at a moment, worked out from the emitter's settings and the
// time since it started, so a picture of any moment needs no history:
// - steady puffs come every 1 / rate seconds from the start; a looping emitter keeps one place
//   per puff of a lifetime's worth and gives it a fresh puff each lifetime (a steady flow), one
//   that does not loop gives off only the puffs of its first `duration`;
// - each burst gives `count` puffs at its `time` (0 .. duration) of every round (every duration
//   when looping, the first round only when not);
// - a puff lives `lifetime` seconds; of more than maxParticles alive at once (or the caller's
//   cap) the youngest are kept.
#include <cstdint>
#include <vector>

namespace sc {

class ParticleEmitter;

struct Puff {
  uint32_t index;  // the same puff has the same index in every picture
  float age;       // 0 at birth, towards 1 at the end of its life
};

// The puffs alive `since` seconds after the emitter started, at most `cap` (out is cleared first).
void LivePuffs(const ParticleEmitter& e, double since, int cap, std::vector<Puff>& out);

}  // namespace sc
