/*
 * Resolves a textual path to a scene object, and a type spec to a component on an object.
 * FindObject picks a starting list (scene roots, templates, or the children of a template root)
 * and takes the path one slash-separated step at a time, each step choosing one child for the next
 * to search. FindComponent shares the Name[k] parsing but matches by registered type. Failures
 * return null with a message; on success the error string is left as it was.
 */
#include "platform/scene_path.h"

#include <charconv>

#include "platform/scene.h"

namespace sc {

namespace {

bool ParseIndex(std::string_view s, int* out) {
  // Nine digits at most, so the largest value, 999999999, fits an int.
  if (s.empty() || s.size() > 9) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The whole text must be consumed, so "2x" fails; from_chars accepts a minus sign, hence the
  // sign test.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && *out >= 0;
}

// Splits "Name[k]" into Name and k (0 when there is no index).
bool SplitIndexed(std::string_view step, std::string_view* name, int* index) {
  *index = 0;
  *name = step;
  if (!step.empty() && step.back() == ']') {
    // The last bracket counts: "A[1][2]" gives name "A[1]" and index 2. For "Crop[2]", open is 4
    // and one character is parsed.
    size_t open = step.rfind('[');
    if (open == std::string_view::npos) return false;
    if (!ParseIndex(step.substr(open + 1, step.size() - open - 2), index)) return false;
    *name = step.substr(0, open);
  }
  // Refuses an empty step, as in "A//B", and a bare "[2]".
  return !name->empty();
}

GameObject* Step(const std::vector<Transform*>& children, std::string_view step, std::string* error) {
  if (!step.empty() && step[0] == '#') {
    int k;
    if (!ParseIndex(step.substr(1), &k)) {
      *error = "\"" + std::string(step) + "\" is not a child index (#k)";
      return nullptr;
    }
    if (static_cast<size_t>(k) >= children.size()) {
      *error = "no child at index " + std::to_string(k) + " (there are " +
               std::to_string(children.size()) + ")";
      return nullptr;
    }
    return &children[static_cast<size_t>(k)]->gameObject();
  }
  std::string_view name;
  int k;
  if (!SplitIndexed(step, &name, &k)) {
    *error = "\"" + std::string(step) + "\" is not a name or Name[k]";
    return nullptr;
  }
  int seen = 0;
  for (Transform* c : children) {
    // seen advances only on a name match: among Crop, Rock, Crop, Crop, "Crop[2]" picks the last.
    // If none is returned, seen holds the total for the message.
    if (c->gameObject().name() == name && seen++ == k) return &c->gameObject();
  }
  *error = k == 0 ? "no object named \"" + std::string(name) + "\""
                  : "no object \"" + std::string(name) + "\" number " + std::to_string(k) +
                        " (found " + std::to_string(seen) + ")";
  return nullptr;
}

std::vector<Transform*> TransformsOf(const std::vector<GameObject*>& objects) {
  std::vector<Transform*> out;
  out.reserve(objects.size());
  for (GameObject* o : objects) out.push_back(&o->transform());
  return out;
}

}  // namespace

GameObject* FindObject(Scene& scene, std::string_view path, GameObject* templateRoot,
                       std::string* error) {
  std::string ignored;
  // Lets the code below write errors without testing for null.
  if (!error) error = &ignored;
  if (path.empty()) {
    *error = "the path is empty";
    return nullptr;
  }
  GameObject* current = nullptr;
  std::vector<Transform*> level;
  bool first = true;
  if (path == ".") {
    if (!templateRoot) *error = "\".\" is only meaningful inside a template";
    return templateRoot;
  }
  if (path.substr(0, 2) == "./") {
    if (!templateRoot) {
      *error = "a path starting with ./ is only meaningful inside a template";
      return nullptr;
    }
    current = templateRoot;
    path.remove_prefix(2);
    // With current already set, "./" alone skips the loop and returns the template root.
    first = false;
  } else if (path.substr(0, 9) == "template:") {
    level = TransformsOf(scene.templates());
    path.remove_prefix(9);
  } else {
    level = TransformsOf(scene.roots());
  }
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    // While first is true current is still null, so the starting list is used instead.
    const std::vector<Transform*>& children = first ? level : current->transform().children();
    GameObject* next = Step(children, step, error);
    if (!next) return nullptr;
    current = next;
    first = false;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    if (path.empty()) {
      *error = "the path ends with /";
      return nullptr;
    }
  }
  // Reached with null when nothing follows "template:".
  if (!current) *error = "the path names no object";
  return current;
}

Component* FindComponent(Scene& scene, GameObject& object, std::string_view typeSpec,
                         std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::string_view name;
  int k;
  if (!SplitIndexed(typeSpec, &name, &k)) {
    *error = "\"" + std::string(typeSpec) + "\" is not a component type or Type[k]";
    return nullptr;
  }
  const TypeInfo* type = scene.registry().FindType(name);
  if (!type) {
    *error = "unknown component type \"" + std::string(name) + "\"";
    return nullptr;
  }
  int seen = 0;
  for (auto& c : object.components()) {
    // Compares TypeInfo addresses, so k counts only components with exactly this type.
    if (&c->type() == type && seen++ == k) return c.get();
  }
  *error = "\"" + object.Path() + "\" has no " + std::string(typeSpec);
  return nullptr;
}

}  // namespace sc
