#pragma once
// Pieces that travel a path of points at a fixed speed (conveyor canes, sugar blocks): each
// frame a piece moves straight towards its current point by at most speed x frame time,
// keeping its own depth (z), and counts the point as reached once within kPathPointReach.
#include "platform/core/math.h"

namespace sc {

class Transform;

inline constexpr float kPathPointReach = 0.2f;

// Where a piece at `piece` heads for `point`: the point's x and y at the piece's own depth.
inline Vec3 PathGoal(Vec3 piece, Vec3 point) {
  return {point.x, point.y, piece.z};
}

// Whether a piece at `piece` has reached `point` (depth aside): strictly within the reach.
inline bool ReachedPathPoint(Vec3 piece, Vec3 point) {
  return Distance(piece, PathGoal(piece, point)) < kPathPointReach;
}

// Whether a piece that reached point `index` of a path of `length` points goes on to the
// next: it ends at the first reached point whose index is at least (length - endMargin). The
// margin is a real number, so a fractional margin ends the path part way between indices.
inline bool PathGoesOn(int length, float endMargin, int index) {
  return static_cast<float>(length) - endMargin > static_cast<float>(index);
}

struct PathStep {
  Vec3 goal;     // where the piece headed (the point at its own depth)
  bool reached;  // within reach of the goal after the move
};

// One frame of travel: moves `piece`'s world position towards `point`'s world position at
// the piece's depth by at most `maxStep`, and tells whether it is there.
PathStep StepAlongPath(Transform& piece, const Transform& point, float maxStep);

}  // namespace sc
