#pragma once
// A scene object: name, tag, active flag, transform and components. The scene owns it.
// Active in hierarchy means it and all its ancestors are active; templates never are.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace sc {

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Scene& scene() const { return *scene_; }
  Handle handle() const { return handle_; }
  const SlotTable& slots() const;
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string n);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool isTemplate() const { return template_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // "Root/Child/Leaf", with [k] where a name repeats among siblings.
  std::string Path() const;

 private:
  friend class Scene;
  friend class Namesakes;
  Scene* scene_;
  Handle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroyPending_ = false;
  bool keepOnLoad_ = false;
  uint32_t activationEpoch_ = 0;  // bumped on every deactivation, read by physics contacts
  size_t ownerIndex_ = 0;         // where the scene's owner list holds it
  size_t budgetBytes_ = 0;        // what it counts against the scene's budget
  uint32_t rootSlot_ = 0;         // its place in the roots or the templates, while it is one
  struct RootSlot {
    static uint32_t& Of(GameObject& o) { return o.rootSlot_; }
    static uint32_t Of(const GameObject& o) { return o.rootSlot_; }
  };
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Depth first, children in order, on a stack of its own: a chain is as deep as a scene holds
// objects.
template <class T>
T* GameObject::GetComponentInChildren() const {
  std::vector<const Transform*> stack{&transform_};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
    const std::vector<Transform*>& children = t->children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

}  // namespace sc
