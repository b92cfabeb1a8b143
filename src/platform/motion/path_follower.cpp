/*
 * Stateless world-space step towards a path point, for one frame.
 */
#include "platform/motion/path_follower.h"

#include "platform/core/transform.h"

namespace sc {

PathStep StepAlongPath(Transform& piece, const Transform& point, float maxStep) {
  Vec3 goal = PathGoal(piece.position(), point.position());
  Vec3 at = MoveTowards(piece.position(), goal, maxStep);
  piece.SetPosition(at);
  // Measured after the move, so arrival shows the same frame.
  return {goal, Distance(at, goal) < kPathPointReach};
}

}  // namespace sc
