#pragma once
// Particle emitters: started and stopped by the logic; the viewer draws their puffs.
// Playing an emitter that plays leaves it playing (its puffs go on from when it started).
// Only a shown emitter plays: Play on an inactive object or a disabled emitter does nothing,
// and hiding one stops it. With playOnAwake it starts each time it is shown, as a pooled
// effect that comes back expects.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

class ParticleEmitter : public Component {
 public:
  bool playOnAwake = true;
  float rate = 10;     // puffs per second
  float lifetime = 1;  // seconds a puff lives
  Color color;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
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
