#include "platform/core/game_object.h"

#include "platform/core/scene.h"
#include <vector>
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

// Built from the leaf up in one pass: a chain is as deep as a scene holds objects.
std::string GameObject::Path() const {
  std::vector<std::string> pieces;
  const GameObject* top = this;
  for (const GameObject* o = this; o;
       o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr) {
    // Name[k] when earlier siblings share the name, so the path finds this very object.
    int index = scene_->NamesakesBefore(*o);
    pieces.push_back(index > 0 ? o->name_ + "[" + std::to_string(index) + "]" : o->name_);
    top = o;
  }
  std::string path = top->template_ ? "template:" : "";
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (it != pieces.rbegin()) path += '/';
    path += *it;
  }
  return path;
}

}  // namespace sc
