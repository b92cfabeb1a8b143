#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace sc {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

const SlotTable& GameObject::slots() const {
  return scene_->slots();
}

GameObject* RefTraits<GameObject>::Cast(void* p) {
  return static_cast<GameObject*>(p);
}
Handle RefTraits<GameObject>::HandleOf(const GameObject& g) {
  return g.handle();
}
const SlotTable* RefTraits<GameObject>::TableOf(const GameObject& g) {
  return &g.slots();
}
Transform* RefTraits<Transform>::Cast(void* p) {
  return &static_cast<GameObject*>(p)->transform();
}
Handle RefTraits<Transform>::HandleOf(const Transform& t) {
  return t.gameObject().handle();
}
const SlotTable* RefTraits<Transform>::TableOf(const Transform& t) {
  return &t.gameObject().slots();
}

void GameObject::SetName(std::string n) {
  name_ = std::move(n);
  scene_->OnPathsChanged();
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  scene_->OnActiveChanged(*this);
}

std::string GameObject::Path() const {
  // Name[k] when earlier siblings share the name, so the path finds this very object.
  const Transform* parent = transform_.parent();
  int index = scene_->NamesakesBefore(*this);
  std::string own = index > 0 ? name_ + "[" + std::to_string(index) + "]" : name_;
  if (parent) return parent->gameObject().Path() + "/" + own;
  return template_ ? "template:" + own : own;
}

}  // namespace sc
