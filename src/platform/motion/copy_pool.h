#pragma once
// A pool of prepared copies of a template: the copies, made once under a parent, and a cursor
// naming the next one to hand out, which wraps to 0 after the last.
//
// The list and the cursor stay the owner's own fields (scenes read them by name); a CopyPool
// works on them in place, so an owner makes one wherever it needs one:
//
//   CopyPool<Piece> pieces(spawnedPieces, pieceCounter);
//   int room = pieces.Room(count);
//   if (room < count) ReportFullPool(*this, "count");
//   for (int i = 0; i < room; ++i) {
//     pieces.Add(scene(), *piece, at, piece->transform().rotation(), &transform())
//         .gameObject().SetActive(false);
//   }
//   Piece& next = pieces.Current();  ...  pieces.Advance();
//
// Pools are sized by designer-set counts, so a mistyped count (a billion pickups, say) is a
// reported fault and a full pool, never a run that fills the memory.
#include <algorithm>
#include <string>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sc {

inline constexpr int kMaxPoolCopies = 10000;

// How many of `wanted` more copies a pool that already holds `held` may take.
inline int PoolRoom(int held, int wanted) {
  return std::clamp(kMaxPoolCopies - held, 0, std::max(wanted, 0));
}

// Reports, against `owner`'s field `countField`, a count that asked for more copies than a
// pool holds.
void ReportFullPool(const Component& owner, const std::string& countField);

template <class T>
class CopyPool {
 public:
  CopyPool(List<Ref<T>>& copies, int& cursor) : copies_(&copies), cursor_(&cursor) {}

  int Count() const { return copies_->Count(); }
  // Copy i. Outside the list, or a copy destroyed since, is a scene fault.
  T& operator[](int i) const { return *(*copies_)[i]; }
  // The copy the cursor names (a scene fault in an empty pool).
  T& Current() const { return (*this)[*cursor_]; }
  int cursor() const { return *cursor_; }
  // The cursor moves on to the next copy, and back to 0 after the last.
  void Advance() {
    ++*cursor_;
    if (*cursor_ >= Count()) *cursor_ = 0;
  }
  // The copy the cursor names; the cursor moves on.
  T& Next() {
    T& copy = Current();
    Advance();
    return copy;
  }

  // How many of `wanted` more copies still fit.
  int Room(int wanted) const { return PoolRoom(Count(), wanted); }

  // Makes one copy of `original` at `position` and `rotation` under `parent` (a root when
  // null) and appends it. The copy keeps the template's active state. Room is the caller's to
  // check: Add always makes the copy.
  T& Add(Scene& scene, const T& original, Vec3 position, Quat rotation, Transform* parent) {
    T& item = PartOf(scene.Instantiate(TemplateOf(original), position, rotation, parent));
    copies_->push_back(Ref<T>(item));
    return item;
  }

  // The scene object of a pooled thing.
  static GameObject& ObjectOf(T& item) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return item;
    } else {
      return item.gameObject();
    }
  }

 private:
  static const GameObject& TemplateOf(const T& original) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return original;
    } else {
      return original.gameObject();
    }
  }
  // What of the copy the pool holds: the object, its transform, or its component of type T.
  static T& PartOf(GameObject& copy) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return copy;
    } else if constexpr (std::is_same_v<T, Transform>) {
      return copy.transform();
    } else {
      T* part = copy.GetComponent<T>();
      if (!part)
        throw SceneFault("the copy " + copy.Path() + " lacks the component its pool holds");
      return *part;
    }
  }

  List<Ref<T>>* copies_;
  int* cursor_;
};

// CopyPool::Add for a list that its owner walks without a cursor.
template <class T>
T& AddCopy(Scene& scene, List<Ref<T>>& copies, const T& original, Vec3 position, Quat rotation,
           Transform* parent) {
  int unused = 0;
  return CopyPool<T>(copies, unused).Add(scene, original, position, rotation, parent);
}

}  // namespace sc
