#include "platform/camera.h"

#include <algorithm>

#include "platform/scene.h"

namespace sc {

namespace {
Camera* FindMain(const GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  for (auto& c : o.components()) {
    auto* cam = dynamic_cast<Camera*>(c.get());
    if (cam && cam->main && cam->enabled()) return cam;
  }
  for (Transform* child : o.transform().children()) {
    if (Camera* cam = FindMain(child->gameObject())) return cam;
  }
  return nullptr;
}
}  // namespace

Camera* Camera::Main(Scene& scene) {
  for (GameObject* r : scene.roots()) {
    if (Camera* cam = FindMain(*r)) return cam;
  }
  return nullptr;
}

// Switched back on after a station visit, it eases from rest rather than with old speed.
void FollowCamera::OnEnable() {
  velocity_ = {};
}

void FollowCamera::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  Vec3 goal = t->position() + Vec3{0, height, -depth};
  if (!(smoothTime > 0)) {
    transform().SetPosition(goal);
    return;
  }
  // Critically damped spring towards the goal: no overshoot, settles in about smoothTime.
  float dt = static_cast<float>(scene().time().deltaTime);
  float omega = 2.0f / std::max(smoothTime, 1e-4f);  // a tiny smoothTime must not blow up
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 current = transform().position();
  Vec3 change = current - goal;
  Vec3 temp = (velocity_ + change * omega) * dt;
  velocity_ = (velocity_ - temp * omega) * decay;
  transform().SetPosition(goal + (change + temp) * decay);
}

}  // namespace sc
