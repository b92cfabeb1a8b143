// What scripts read and write on every object: Path.active, Path.position, ...
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"

namespace sc {

// Paths without a :Type look up their first member among these, so Door.position is answered here,
// while Door:Mover.position asks the Mover type instead. In query_path.cpp, `set` accepts an
// object member only if its entry has a writer, and an unknown member is answered with a list of
// the names registered here.
void RegisterObjectProperties(Registry& r) {
  using O = GameObject;
  // Each Doc belongs to the Property call just before it, so the two have to move together.
  // Entries with a second function can be set through the object's or transform's own setter;
  // activeInHierarchy, name, tag and childCount have a getter alone. The vector and rotation
  // setters take the whole value, never one coordinate.
  r.ObjectProperties()
      .Property(
          "active", [](const O& o) { return o.activeSelf(); },
          [](O& o, bool on) { o.SetActive(on); })
      .Doc("The object's own shown flag, as SetActive sets it; a parent hidden still hides it.")
      .Property("activeInHierarchy", [](const O& o) { return o.activeInHierarchy(); })
      .Doc("True when the object and every parent above it are shown.")
      .Property("name", [](const O& o) { return o.name(); })
      .Doc("The object's name, as paths name it.")
      .Property("tag", [](const O& o) { return o.tag(); })
      .Doc("The object's tag, which triggers compare (\"Player\", \"CornCubes\").")
      .Property("childCount", [](const O& o) { return o.transform().childCount(); })
      .Doc("How many children the object has.")
      .Property(
          "position", [](const O& o) { return o.transform().position(); },
          [](O& o, Vec3 v) { o.transform().SetPosition(v); })
      .Doc("Where the object is in the world, in world units.")
      .Property(
          "localPosition", [](const O& o) { return o.transform().localPosition(); },
          [](O& o, Vec3 v) { o.transform().SetLocalPosition(v); })
      .Doc("Where the object is in its parent's space (the world's, for a root).")
      .Property(
          "rotation", [](const O& o) { return o.transform().rotation(); },
          [](O& o, Quat q) { o.transform().SetRotation(q); })
      .Doc("The object's turn in the world.")
      .Property(
          "localRotation", [](const O& o) { return o.transform().localRotation(); },
          [](O& o, Quat q) { o.transform().SetLocalRotation(q); })
      .Doc("The object's turn in its parent's space.")
      .Property(
          "localScale", [](const O& o) { return o.transform().localScale(); },
          [](O& o, Vec3 v) { o.transform().SetLocalScale(v); })
      .Doc("The object's size along its own axes, times its parent's; 1 is as modelled.");
}

}  // namespace sc
