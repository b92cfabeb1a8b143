#pragma once
// Value contexts that read references against a live scene.
//
// SceneValueContext resolves every reference form a scene file may use:
//   {"ref": PATH}, {"ref": PATH, "component": "Type" or "Type[k]"}, {"template": NAME},
//   {"material": NAME}. Problems are collected with the JSON path where they were found.
// RuntimeValueContext turns the first problem into a scene fault (for calls at run time).
// ResolvedValueContext also reads the resolved form {"$handle": [slot, generation]}, which
// only the runtime makes (a script call's arguments, checked before the call): a scene file
// cannot reach an object by its slot.
#include <string>
#include <vector>

#include "platform/files/field_traits.h"

namespace sc {

class GameObject;
class NameIndex;

struct ValueProblem {
  std::string path;  // JSON path, e.g. objects[2].components[0]._camera
  std::string message;
  // What a reference names is not there: often the knock-on of a slip elsewhere (a misspelt
  // type or "childs"), so it is told after the slips.
  bool knockOn = false;
};

class SceneValueContext : public ValueContext {
 public:
  explicit SceneValueContext(Scene& scene, std::string basePath = "");
  const Registry& registry() const override;
  Scene* scene() override { return scene_; }
  const SlotTable* slots() const override;
  Handle ResolveRef(const Json& j, SlotTable::Kind kind, std::type_index type,
                    bool (*isA)(const void*)) override;
  void Error(const std::string& message) override;
  // A reference whose target is not there (see ValueProblem::knockOn).
  void NotFound(const std::string& message);
  bool failed() const override { return !problems_.empty(); }
  size_t errorCount() const override { return problems_.size(); }
  void PushKey(const std::string& key) override;
  void PushIndex(size_t index) override;
  void Pop() override { path_.pop_back(); }

  std::string CurrentPath() const;
  const std::vector<ValueProblem>& problems() const { return problems_; }
  void ClearProblems() { problems_.clear(); }
  // Inside a template, "./" paths start at its root.
  void SetTemplateRoot(GameObject* root) { templateRoot_ = root; }
  // While the tree stands still (a load's second pass), names are looked up in `index`.
  void SetNameIndex(NameIndex* index) { index_ = index; }

  // The resolved form of a reference, as the runtime makes it.
  static Json Resolved(Handle h);

 protected:
  bool acceptsResolved_ = false;

 private:
  Scene* scene_;
  GameObject* templateRoot_ = nullptr;
  NameIndex* index_ = nullptr;
  std::vector<std::string> path_;
  std::vector<ValueProblem> problems_;
};

class RuntimeValueContext : public SceneValueContext {
 public:
  explicit RuntimeValueContext(Scene& scene) : SceneValueContext(scene) {}
  void ThrowIfFailed() override;
};

class ResolvedValueContext : public RuntimeValueContext {
 public:
  explicit ResolvedValueContext(Scene& scene) : RuntimeValueContext(scene) {
    acceptsResolved_ = true;
  }
};

}  // namespace sc
