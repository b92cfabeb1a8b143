#pragma once
// Script paths, parsed once when a script loads and followed each time their step runs:
//
//   Farm/Field1/Crop[2].active                 an object, then a member of it
//   Player:PlayerLumberCraftSystem.objects[1].counter   a component (":Type" or ":Type[k]")
//   Pieces/#0:SplineWalker                     a component with no member: its own path
//   {GameManager:GameManager.obj}/#2.active    a query that reads a reference, then onwards
//   material:Rim._Rimlightscale                a material asset's property
//   settings:TutorialStarted                   a stored integer
//   tweens.active, time.gameTime, time.realTime, time.timeScale, time.frame
//
// The object part of a path ends at the first ":" or "." of its last step, so an object whose
// name holds one of those is reached through its index (#k) instead. Members are ".name" and
// "[i]" steps; which names exist is checked here where the type tells (CheckReadable,
// CheckWritable), and the rest when the value is read.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

class Registry;
struct PropertyInfo;
struct TypeInfo;

struct MemberStep {
  std::string name;  // empty for an index step
  size_t index = 0;
  bool isIndex() const { return name.empty(); }
};

struct QueryPath {
  enum class Kind { Object, Material, Settings, TweensActive, Time };
  Kind kind = Kind::Object;
  std::string text;                    // as written, for the trace
  const Registry* registry = nullptr;  // the one it was parsed against: the members' names

  // Object paths
  std::shared_ptr<const QueryPath> start;  // the {QUERY} at the front, if any
  std::string objectPath;                  // after `start` it is empty or starts with "/"
  std::string component;  // "Type" or "Type[k]"; empty when the path names the object
  const TypeInfo* type = nullptr;
  size_t componentIndex = 0;

  // Material name, settings key or clock name ("gameTime", ...)
  std::string key;

  // Object and material members ("position", "y"; "_MainTex", "offset")
  std::vector<MemberStep> members;

  bool hasComponent() const { return type != nullptr; }
};

// Null with `error` set when `text` is not a path (or names an unknown component type).
std::optional<QueryPath> ParseQueryPath(std::string_view text, const Registry& registry,
                                        std::string* error);

// Member steps ("objects[1].counter"); false with `error` set when they are not well formed.
bool ParseMemberSteps(std::string_view text, std::vector<MemberStep>& out, std::string* error);

// The registered property (registry.h) the members of an object path go through: the object's,
// or the component's own or built-in one. Null when they name a field, or nothing known. A
// keyed property needs its key (parameters.NAME) and a slot list its slot and property
// (materials[k].PROPERTY); without them the path names the field of that name, if any.
const PropertyInfo* PropertyOf(const QueryPath& path);

// Whether the first member of `path` exists for what it names (registered field or built-in);
// an empty result means it does.
std::string CheckReadable(const QueryPath& path);
// Whether `path` names one member that `set` can write; an empty result means it does.
std::string CheckWritable(const QueryPath& path);

}  // namespace sc
