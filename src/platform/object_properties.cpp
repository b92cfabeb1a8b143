// What scripts read and write on every object: Path.active, Path.position, ...
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace sc {

// Each entry pairs a script-visible name with a getter and, where scripts may write, a setter;
// activeInHierarchy, name, tag and childCount pass only a getter. The lambdas capture nothing and
// reach the object through the reference handed to them.
void RegisterObjectProperties(Registry& r) {
  using O = GameObject;
  // active reads the object's own flag, the one SetActive takes, not activeInHierarchy. position
  // and rotation are in world space, their local twins relative to the parent; scale has only the
  // local form.
  r.ObjectProperties()
      .Property(
          "active", [](const O& o) { return o.activeSelf(); },
          [](O& o, bool on) { o.SetActive(on); })
      .Property("activeInHierarchy", [](const O& o) { return o.activeInHierarchy(); })
      .Property("name", [](const O& o) { return o.name(); })
      .Property("tag", [](const O& o) { return o.tag(); })
      .Property("childCount", [](const O& o) { return o.transform().childCount(); })
      .Property(
          "position", [](const O& o) { return o.transform().position(); },
          [](O& o, Vec3 v) { o.transform().SetPosition(v); })
      .Property(
          "localPosition", [](const O& o) { return o.transform().localPosition(); },
          [](O& o, Vec3 v) { o.transform().SetLocalPosition(v); })
      .Property(
          "rotation", [](const O& o) { return o.transform().rotation(); },
          [](O& o, Quat q) { o.transform().SetRotation(q); })
      .Property(
          "localRotation", [](const O& o) { return o.transform().localRotation(); },
          [](O& o, Quat q) { o.transform().SetLocalRotation(q); })
      .Property(
          "localScale", [](const O& o) { return o.transform().localScale(); },
          [](O& o, Vec3 v) { o.transform().SetLocalScale(v); });
}

}  // namespace sc
