#pragma once
// Paths that name scene objects and components, as scene files and scripts write them:
//   "Farm/Field1/Crop[2]"   Name is the first child of that name, Name[k] the k-th of that name
//   "Pool/#3/Body"          #k is the child at index k
//   "./Body", "."           inside a template: relative to the template's root
//   "template:Name/Child"   a template's own subtree (how references to templates read)
//   "Player:CharacterMover" or ":CharacterMover[1]" after an object path: a component
#include <string>
#include <string_view>

namespace sc {

class Scene;
class GameObject;
class Component;

// Null with `error` set (naming the step that failed) when the path leads nowhere.
GameObject* FindObject(Scene& scene, std::string_view path, GameObject* templateRoot,
                       std::string* error);
// `typeSpec` is "Type" or "Type[k]".
Component* FindComponent(Scene& scene, GameObject& object, std::string_view typeSpec,
                         std::string* error);

}  // namespace sc
