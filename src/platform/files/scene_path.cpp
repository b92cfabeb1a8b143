/*
 * Resolves path text to scene objects and components. A path is cut at each slash, and the object
 * found for one piece becomes the parent whose children the next piece is looked up in. Steps by
 * name use a NameIndex when the caller passes one and the level is large, and a plain scan
 * otherwise; both count same-named siblings in level order, so they pick the same object. Failures
 * return null with a message in the error string. The index keeps raw pointers and views of the
 * names, which is why the tree must stand still while it is in use.
 */
#include "platform/files/scene_path.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/scene_file_text.h"
#include "platform/view/material.h"

namespace sc {

namespace {

bool ParseIndex(std::string_view s, int* out) {
  // Nine digits at most keep the value under 1,000,000,000, so it fits a 32-bit int. from_chars
  // stops at the first character it cannot use and accepts a minus sign, hence the tests for the
  // end of the text and for a negative value.
  if (s.empty() || s.size() > 9) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && *out >= 0;
}

// Splits "Name[k]" into Name and k (0 when there is no index).
bool SplitIndexed(std::string_view step, std::string_view* name, int* index) {
  *index = 0;
  *name = step;
  if (!step.empty() && step.back() == ']') {
    size_t open = step.rfind('[');
    if (open == std::string_view::npos) return false;
    // For "Crop[2]", open is 4 and the size 7, so one character from position 5 is parsed.
    // "Crop[]" passes an empty text, which ParseIndex refuses.
    if (!ParseIndex(step.substr(open + 1, step.size() - open - 2), index)) return false;
    *name = step.substr(0, open);
  }
  // Refuses "[2]" on its own, and the empty step that "A//B" yields.
  return !name->empty();
}

// The objects of one level of the tree: an object's children, the roots or the templates.
struct Level {
  // When set, this decides the level and `templates` is not looked at; null means the roots or the
  // templates.
  const GameObject* parent = nullptr;
  bool templates = false;

  size_t size(const Scene& scene) const {
    if (parent) return parent->transform().children().size();
    return templates ? scene.templates().size() : scene.roots().size();
  }
  GameObject* at(const Scene& scene, size_t i) const {
    if (parent) return &parent->transform().children()[i]->gameObject();
    return templates ? scene.templates()[i] : scene.roots()[i];
  }
};

// Small levels are read as they stand; an index pays for itself only where many children are.
constexpr size_t kIndexFrom = 16;
// Levels of at most this many objects get "did you mean" when a name is not there.
constexpr size_t kSuggestUpTo = 64;

GameObject* Step(Scene& scene, Level level, std::string_view step, NameIndex* index,
                 std::string* error) {
  size_t count = level.size(scene);
  if (!step.empty() && step[0] == '#') {
    int k;
    if (!ParseIndex(step.substr(1), &k)) {
      *error = "\"" + std::string(step) + "\" is not a child index (#k)";
      return nullptr;
    }
    if (static_cast<size_t>(k) >= count) {
      *error =
          "no child at index " + std::to_string(k) + " (there are " + std::to_string(count) + ")";
      return nullptr;
    }
    return level.at(scene, static_cast<size_t>(k));
  }
  std::string_view name;
  int k;
  if (!SplitIndexed(step, &name, &k)) {
    *error = "\"" + std::string(step) + "\" is not a name or Name[k]";
    return nullptr;
  }
  int seen = 0;
  if (index && count >= kIndexFrom) {
    // A miss falls through to the messages below with `seen` holding the number of matches, just
    // as the scan leaves it.
    if (GameObject* o = index->Find(scene, level.parent, level.templates, name, k, &seen)) return o;
  } else {
    for (size_t i = 0; i < count; ++i) {
      GameObject* o = level.at(scene, i);
      // The count rises only on a matching name: for k = 2 the first two matches take it from 0 to
      // 2 and the third is returned.
      if (o->name() == name && seen++ == k) return o;
    }
  }
  if (k > 0) {
    *error = "no object \"" + std::string(name) + "\" number " + std::to_string(k) + " (found " +
             std::to_string(seen) + ")";
    return nullptr;
  }
  *error = "no object named \"" + std::string(name) + "\"";
  // On the way to an error only, and only where the level is small enough to read through:
  // a scene with many broken paths into a big field must not pay for each of them.
  if (count > kSuggestUpTo) return nullptr;
  std::vector<std::string> here;
  for (size_t i = 0; i < count; ++i) {
    const std::string& n = level.at(scene, i)->name();
    // Repeated names are kept once, so ten siblings called "Crop" take one place of the eight that
    // may be listed.
    if (std::find(here.begin(), here.end(), n) == here.end()) here.push_back(n);
  }
  *error += DidYouMean(name, here);
  if (here.empty())
    *error += " (there is nothing at that level)";
  else if (here.size() <= 8)
    *error += " (there: " + NameList(here) + ")";
  return nullptr;
}

}  // namespace

NameIndex::Names::Slot& NameIndex::Names::At(std::string_view name) {
  // Gives the slot holding the name, or the empty slot where it would go. The mask works because
  // the size is a power of two, and the probing ends because at least half the slots stay empty.
  size_t mask = slots.size() - 1;
  size_t i = std::hash<std::string_view>{}(name)&mask;
  while (slots[i].name.data() && slots[i].name != name) i = (i + 1) & mask;
  return slots[i];
}

GameObject* NameIndex::Find(Scene& scene, const GameObject* parent, bool templates,
                            std::string_view name, int k, int* seen) {
  // Roots and templates both have a null parent, so they need separate maps to keep their entries
  // apart.
  auto& levels = templates ? templateLevels_ : levels_;
  auto [it, fresh] = levels.try_emplace(parent);
  Names& names = it->second;
  if (fresh) {
    Level level{parent, templates};
    // With 20 children the size doubles from 16 to 32 to 64, the first power of two that reaches
    // 40.
    size_t count = level.size(scene), size = 16;
    while (size < 2 * count) size *= 2;
    names.slots.resize(size);
    names.objects.resize(count);
    // Counted by name, each name given its stretch of the list, then the list filled in order.
    for (size_t i = 0; i < count; ++i) {
      Names::Slot& slot = names.At(level.at(scene, i)->name());
      slot.name = level.at(scene, i)->name();
      ++slot.count;
    }
    uint32_t next = 0;
    for (Names::Slot& slot : names.slots) {
      // For children A, B, A with A's slot first, A starts at 0 and B at 2. The count goes back to
      // zero because the next pass uses it as the fill position, and ends with its old value.
      slot.first = next;
      next += std::exchange(slot.count, 0);
    }
    for (size_t i = 0; i < count; ++i) {
      GameObject* o = level.at(scene, i);
      Names::Slot& slot = names.At(o->name());
      names.objects[slot.first + slot.count++] = o;
    }
  }
  // An unknown name lands on an empty slot, whose count of 0 gives null; nothing is inserted.
  const Names::Slot& found = names.At(name);
  *seen = static_cast<int>(found.count);
  return static_cast<size_t>(k) < found.count ? names.objects[found.first + static_cast<size_t>(k)]
                                              : nullptr;
}

Material* NameIndex::FindMaterial(Scene& scene, std::string_view name) {
  if (!materialsRead_) {
    materialsRead_ = true;
    for (const auto& m : scene.materials()) {
      // try_emplace keeps the first material of a name, and instances are left out.
      if (!m->isInstance()) materials_.try_emplace(m->name(), m.get());
    }
  }
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

GameObject* FindObject(Scene& scene, std::string_view path, GameObject* templateRoot,
                       std::string* error, NameIndex* index) {
  std::string ignored;
  if (!error) error = &ignored;
  if (path.empty()) {
    *error = "the path is empty";
    return nullptr;
  }
  GameObject* current = nullptr;
  Level level;
  if (path == ".") {
    if (!templateRoot) *error = "\".\" is only meaningful inside a template";
    return templateRoot;
  }
  if (path.substr(0, 2) == "./") {
    if (!templateRoot) {
      *error = "a path starting with ./ is only meaningful inside a template";
      return nullptr;
    }
    // Setting `current` here lets "./" alone resolve to the template's root, since the loop then
    // has nothing to read.
    level.parent = current = templateRoot;
    path.remove_prefix(2);
  } else if (path.substr(0, 9) == "template:") {
    level.templates = true;
    path.remove_prefix(9);
  }
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    GameObject* next = Step(scene, level, step, index, error);
    if (!next) return nullptr;
    // Only the first step can read the templates; from here on the level is the children of the
    // object just found.
    level = Level{current = next, false};
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    if (path.empty()) {
      *error = "the path ends with /";
      return nullptr;
    }
  }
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
    std::vector<std::string> known;
    for (const TypeInfo* t : scene.registry().types()) known.push_back(t->name);
    *error = "unknown component type \"" + std::string(name) + "\"" + DidYouMean(name, known);
    return nullptr;
  }
  int seen = 0;
  for (auto& c : object.components()) {
    // Types are compared by address, so only components whose type() is this very TypeInfo are
    // counted.
    if (&c->type() == type && seen++ == k) return c.get();
  }
  *error = "\"" + object.Path() + "\" has no " + std::string(typeSpec);
  // The list is given only when the type is absent altogether, not when the index is too high.
  if (seen == 0) {
    std::vector<std::string> has;
    for (auto& c : object.components()) has.push_back(c->type().name);
    *error += has.empty() ? " (it has no components)" : " (it has: " + NameList(has) + ")";
  }
  return nullptr;
}

}  // namespace sc
