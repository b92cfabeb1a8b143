#pragma once
// Paths that name scene objects and components, as scene files and scripts write them:
//   "Farm/Field1/Crop[2]"   Name is the first child of that name, Name[k] the k-th of that name
//   "Pool/#3/Body"          #k is the child at index k
//   "./Body", "."           inside a template: relative to the template's root
//   "template:Name/Child"   a template's own subtree (how references to templates read)
//   "Player:CharacterMover" or ":CharacterMover[1]" after an object path: a component
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sc {

class Scene;
class GameObject;
class Component;
class Material;

// Children by name for a tree that stands still while many paths are read (a load's second
// pass): a level with many children is indexed the first time a path steps into it, so a file
// of many references among many siblings loads in linear time. Objects made, renamed, moved or
// destroyed after a level was indexed are not seen: drop the index first.
// Shared materials are indexed by name the same way.
class NameIndex {
 public:
  // The k-th child of `level` (null for the roots, `templates` for the templates) named `name`;
  // `seen` is how many children have that name.
  GameObject* Find(Scene& scene, const GameObject* level, bool templates, std::string_view name,
                   int k, int* seen);
  Material* FindMaterial(Scene& scene, std::string_view name);

 private:
  // One level's children grouped by name, in their order, in one list; a table of names (open
  // addressing) points into it, so indexing a level costs no allocation per name.
  struct Names {
    struct Slot {
      std::string_view name;  // empty slot: no data
      uint32_t first = 0, count = 0;
    };
    std::vector<Slot> slots;  // a power of two, at least twice the children
    std::vector<GameObject*> objects;
    Slot& At(std::string_view name);
  };
  std::unordered_map<const GameObject*, Names> levels_, templateLevels_;
  std::unordered_map<std::string_view, Material*> materials_;
  bool materialsRead_ = false;
};

// Null with `error` set (naming the step that failed) when the path leads nowhere. With an
// index, steps by name are looked up there.
GameObject* FindObject(Scene& scene, std::string_view path, GameObject* templateRoot,
                       std::string* error, NameIndex* index = nullptr);
// `typeSpec` is "Type" or "Type[k]".
Component* FindComponent(Scene& scene, GameObject& object, std::string_view typeSpec,
                         std::string* error);

}  // namespace sc
