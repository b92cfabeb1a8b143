#include "platform/view/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene.h"

namespace sc {

// The cameras that may be main, in the order they joined. One that leaves makes a hole; holes
// are squeezed out once they outnumber the cameras, so joining, leaving and finding the first
// cost a constant on average. One found switched off leaves: enabling it again brings it back.
class MainCameras : public SceneSystem {
 public:
  explicit MainCameras(Scene& scene) : scene_(&scene) {}

  void Join(Camera& c) {
    if (Listed(c)) return;
    c.listed_ = static_cast<int>(order_.size());
    order_.push_back(c.handle());
  }
  void Leave(Camera& c) {
    if (!Listed(c)) return;
    Hole(static_cast<size_t>(c.listed_), &c);
    SqueezeIfHoley();
  }
  Camera* First() {
    Camera* found = nullptr;
    for (size_t i = head_; i < order_.size() && !found; ++i) {
      auto* cam = static_cast<Camera*>(scene_->slots().Get(order_[i], SlotTable::Kind::Component));
      if (!cam || !cam->isActiveAndEnabled()) {
        Hole(i, cam);
      } else if (cam->main) {
        found = cam;
      }
    }
    SqueezeIfHoley();
    return found;
  }

 private:
  // A copy comes with its original's place; only the camera's own handle there counts.
  bool Listed(const Camera& c) const {
    auto at = static_cast<size_t>(c.listed_);
    return c.listed_ >= 0 && at < order_.size() && order_[at] == c.handle();
  }
  // `c` is null for a camera destroyed without leaving (one that was never enabled).
  void Hole(size_t at, Camera* c) {
    if (order_[at].IsNull()) return;
    order_[at] = Handle{};
    if (c) c->listed_ = -1;
    ++holes_;
    while (head_ < order_.size() && order_[head_].IsNull()) ++head_;
  }
  void SqueezeIfHoley() {
    if (holes_ * 2 <= order_.size()) return;
    size_t out = 0;
    for (Handle h : order_) {
      auto* cam = static_cast<Camera*>(scene_->slots().Get(h, SlotTable::Kind::Component));
      if (!cam) continue;
      cam->listed_ = static_cast<int>(out);
      order_[out++] = h;
    }
    order_.resize(out);
    holes_ = head_ = 0;
  }

  Scene* scene_;
  std::vector<Handle> order_;
  size_t holes_ = 0;
  size_t head_ = 0;  // holes before it only
};

Camera* Camera::Main(Scene& scene) {
  auto* cameras = scene.FindSystem<MainCameras>();
  return cameras ? cameras->First() : nullptr;
}

void Camera::Added(Camera& camera) {
  camera.scene().System<MainCameras>().Join(camera);
}

void Camera::OnEnable() {
  scene().System<MainCameras>().Join(*this);
}

void Camera::OnDisable() {
  if (listed_ >= 0) scene().System<MainCameras>().Leave(*this);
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
