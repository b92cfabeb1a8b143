#include "platform/internal/namesakes.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace sc {

namespace {
// Levels this small are read through: an index would cost more than it saves.
constexpr size_t kCountFrom = 16;

const std::string& NameOf(const Transform* t) {
  return t->gameObject().name();
}
const std::string& NameOf(const GameObject* o) {
  return o->name();
}
}  // namespace

template <class List>
int Namesakes::Count(const void* key, const List& list, size_t at, std::string_view name) {
  if (list.size() < kCountFrom) {
    int n = 0;
    for (size_t i = 0; i < at; ++i) n += NameOf(list[i]) == name ? 1 : 0;
    return n;
  }
  // Within one epoch a level only grows at its end: what was counted stays right.
  Level& level = levels_[key];
  for (size_t i = level.before.size(); i <= at; ++i) {
    level.before.push_back(level.seen[NameOf(list[i])]++);
  }
  return static_cast<int>(level.before[at]);
}

int Namesakes::Before(const GameObject& o, uint64_t epoch) {
  if (epoch != epoch_) {
    levels_.clear();
    epoch_ = epoch;
  }
  if (const Transform* parent = o.transform().parent()) {
    size_t at = static_cast<size_t>(o.transform().GetSiblingIndex());
    return Count(parent, parent->children(), at, o.name());
  }
  const Scene& scene = o.scene();
  const std::vector<GameObject*>& list = o.isTemplate() ? scene.templates() : scene.roots();
  size_t at = o.rootSlot_;
  if (at < list.size() && list[at] == &o) return Count(&list, list, at, o.name());
  // A parentless object in neither list (a template's child set loose): every namesake there
  // stands before it.
  int n = 0;
  for (const GameObject* other : list) n += other->name() == o.name() ? 1 : 0;
  return n;
}

}  // namespace sc
