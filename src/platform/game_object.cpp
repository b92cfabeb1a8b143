/*
 * Ties an object to its scene, which supplies its slot table, hears of its active changes and
 * lists the siblings of a parentless object for its path.
 */
#include "platform/game_object.h"

#include "platform/scene.h"

namespace sc {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

const SlotTable& GameObject::slots() const { return scene_->slots(); }

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  // Told after the flag is set, so a read of it from there sees the new state.
  scene_->OnActiveChanged(*this);
}

std::string GameObject::Path() const {
  // Name[k] when earlier siblings share the name, so the path finds this very object.
  const std::vector<Transform*>* siblings = nullptr;
  // Declared out here because `siblings` may point at it until the count is done.
  std::vector<Transform*> rootTransforms;
  const Transform* parent = transform_.parent();
  if (parent) {
    siblings = &parent->children();
  } else {
    const auto& list = template_ ? scene_->templates() : scene_->roots();
    for (GameObject* r : list) rootTransforms.push_back(&r->transform());
    siblings = &rootTransforms;
  }
  int index = 0;
  for (const Transform* s : *siblings) {
    if (s == &transform_) break;
    if (s->gameObject().name() == name_) ++index;
  }
  // Of three siblings named Crop, the last counts two before it and becomes Crop[2]; the first
  // stays plain Crop.
  std::string own = index > 0 ? name_ + "[" + std::to_string(index) + "]" : name_;
  if (parent) return parent->gameObject().Path() + "/" + own;
  // The recursion ends at the topmost object, so the prefix appears once, at the front.
  return template_ ? "template:" + own : own;
}

}  // namespace sc
