#pragma once
// Particle emitters: started and stopped by the logic; the viewer draws their puffs.
// An emitter gives off `rate` puffs a second and its `bursts` (count puffs at a time from the
// start) over `duration` seconds; with `loop` it goes round again (the steady puffs flow on, the
// bursts come again every duration), without it it ends once the last puff has lived
// (particle_puffs.h says which puffs live when). Ended, it reads as not playing and Play starts
// it again. Nothing runs per frame: its state is read from the game time.
// Playing an emitter that plays leaves it playing (its puffs go on from when it started).
// Only a shown emitter plays: Play on an inactive object or a disabled emitter does nothing,
// and hiding one stops it. With playOnAwake it starts each time it is shown, as a pooled
// effect that comes back expects.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

// `count` puffs at once, `time` seconds into each round of the emitter.
struct ParticleBurst {
  float time = 0;
  int count = 1;
};

class ParticleEmitter : public Component {
 public:
  // The most puffs an emitter may hold alive, and the shortest round a looping one makes.
  static constexpr int kMaxParticlesLimit = 10000;
  static constexpr float kShortestLoop = 0.05f;

  bool playOnAwake = true;
  float rate = 10;     // puffs per second
  float lifetime = 1;  // seconds a puff lives
  Color color;
  float duration = 5;  // seconds of one round
  bool loop = true;
  List<ParticleBurst> bursts;
  int maxParticles = 1000;  // puffs alive at once (0 .. kMaxParticlesLimit)

  void Play();
  void Stop();
  // Played and not yet ended: looping, or within its duration and the life of its last puff.
  bool isPlaying() const;
  // Game time of the latest start, so the viewer can age the puffs.
  double playingSince() const { return since_; }

  // A copy of a playing emitter starts stopped, like any new emitter.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  double since_ = 0;
};

// Starts (`play` true) or stops every emitter of a list, in list order.
void PlayAll(const List<Ref<ParticleEmitter>>& emitters, bool play);

}  // namespace sc
