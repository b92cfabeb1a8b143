#pragma once
// Following script paths (query_path.h) in a live scene: what they name now, and the value
// they read, in trace form (references as paths or null, enumerations by name, vectors and
// colours as arrays, rotations as Euler degrees in [0, 360)).
//
// A path that leads nowhere at this moment (an object that is gone, an index past the end of a
// list) reads null, with `error` saying which step failed; it is not a fault of the scene.
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/files/field_traits.h"
#include "platform/files/query_path.h"

namespace sc {

class Scene;
class GameObject;
class Component;

// References as the trace shows them: object paths, component paths (":Type[k]" when not the
// first of its type), material names; null when unset or gone.
class SceneReadContext : public ReadContext {
 public:
  explicit SceneReadContext(const Scene& scene) : scene_(&scene) {}
  const Registry& registry() const override;
  Json PathOf(Handle h, SlotTable::Kind kind) const override;

 private:
  const Scene* scene_;
};

struct QueryValue {
  Json value;         // null when the path leads nowhere
  std::string error;  // why it leads nowhere; empty when it was read
};

struct QueryTarget {
  GameObject* object = nullptr;
  Component* component = nullptr;  // when the path names one
  std::string error;               // set when the object (or the component) is not there
};

// The object and component an object path names now.
QueryTarget FindTarget(Scene& scene, const QueryPath& path);
QueryValue ReadQuery(Scene& scene, const QueryPath& path);

// Whether the path reads a rotation (the object built-ins, or a rotation field), which `near`
// compares by angle.
bool ReadsRotation(const QueryPath& path);

}  // namespace sc
