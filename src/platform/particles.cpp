/*
 * Toggles an emitter; playing a running one again keeps since_ at its original start.
 */
#include "platform/particles.h"

#include "platform/scene.h"

namespace sc {

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
  if (playing_) return;
  playing_ = true;
  since_ = scene().time().time;
}

void ParticleEmitter::Stop() { playing_ = false; }

}  // namespace sc
