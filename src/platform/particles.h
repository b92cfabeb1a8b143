#pragma once
// Particle emitters: started and stopped by the logic; the viewer draws their puffs.
// Playing an emitter that plays leaves it playing.
#include "platform/component.h"
#include "platform/math.h"

namespace sc {

class ParticleEmitter : public Component {
 public:
  bool playOnAwake = true;
  float rate = 10;      // puffs per second
  float lifetime = 1;   // seconds a puff lives
  Color color;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  double playingSince() const { return since_; }

  void Awake() override;

 private:
  bool playing_ = false;
  double since_ = 0;
};

}  // namespace sc
