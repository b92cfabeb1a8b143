/*
 * Keeps a playing flag and a start time, and works out from the game clock whether a single round
 * has ended.
 */
#include "platform/view/particles.h"

#include "platform/core/scene.h"
#include <algorithm>
#include "platform/core/scene.h"

namespace sc {

void ParticleEmitter::Awake() {
  playing_ = false;
  since_ = 0;
}

void ParticleEmitter::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
  Stop();
}

bool ParticleEmitter::isPlaying() const {
  // The flag stays true after a single round runs out, so only a looping or stopped emitter can be
  // answered from it alone.
  if (!playing_ || loop) return playing_;
  double since = scene().time().time - since_;
  return since < static_cast<double>(duration) + std::max(0.0f, lifetime);  // false at no number
}

void ParticleEmitter::Play() {
  // Asks isPlaying(), not playing_, so an ended round can start again.
  if (isPlaying() || !isActiveAndEnabled()) return;
  playing_ = true;
  since_ = scene().time().time;
}

void ParticleEmitter::Stop() {
  playing_ = false;
}

void PlayAll(const List<Ref<ParticleEmitter>>& emitters, bool play) {
  for (int i = 0; i < emitters.Count(); ++i) {
    if (play) {
      emitters[i]->Play();
    } else {
      emitters[i]->Stop();
    }
  }
}

}  // namespace sc
