#include "platform/view/particles.h"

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

void ParticleEmitter::Play() {
  if (playing_ || !isActiveAndEnabled()) return;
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
