#pragma once
// World writes to objects under a parent, many at a time. Platform-internal.
//
// Requirements: the same local positions, to the bit, and the same watcher calls in the same
// order, as writing each with Transform::SetPosition in the order they come.
// Assumptions: a write waits here only if its object has a parent and no children: then it
// moves nothing that another write's conversion reads (a parent's world values depend on that
// parent and its ancestors only), so converting all that wait first and writing them after, in
// order, gives what one write after another gives. The caller flushes before anything else
// that reads or writes a transform.
// Algorithm: the world point into the parent's space (subtract the parent's position, turn by
// its inverse rotation, divide by its scale, a zero axis giving 0) for four writes at once, one
// per SSE lane, each lane doing the very products and sums, in the same order, that the
// one-object form in Transform does for its own x, y and z lanes. All the conversions of a
// flush run before its writes, so they do not wait on one another.
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace sc::internal {

class WorldMoves {
 public:
  static constexpr int kLanes = 4;
  static constexpr int kBatch = 16;
  static_assert(kBatch % kLanes == 0, "a batch is whole groups of lanes");
  static bool Batchable(const Transform& t) { return t.parent() && t.childCount() == 0; }
  // Puts a world write to t, which must be Batchable, in place i of the batch. The caller keeps
  // the count: a local of its own stays in a register, where one held here would not.
  void Put(int i, Transform& t, Vec3 world) {
    targets_[i] = &t;
    parents_[i] = t.parent();
    x_[i] = world.x;
    y_[i] = world.y;
    z_[i] = world.z;
  }
  // Writes the first n, in the order they came.
  void Write(int n);

 private:
  void Convert(int from);

  Transform* targets_[kBatch];
  const Transform* parents_[kBatch];
  // The world points on the way in, then the local points on the way out.
  alignas(16) float x_[kBatch], y_[kBatch], z_[kBatch];
};

}  // namespace sc::internal
