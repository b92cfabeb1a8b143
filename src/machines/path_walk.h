#pragma once
// The walk of a machine's piece (a crusher cane, a sugar block) down its path of points: each
// frame it moves towards point `currentIndex` of `forwardPath`; once it is there the cursor
// steps on, unless that was the path's last stop.
#include "platform/path_follower.h"
#include "platform/ref.h"

namespace sc {

// One frame of the walk. `endMarginOnReach` is asked for the end margin (see PathGoesOn) only
// when the current point is reached. False on the frame the piece reaches its last stop.
template <class Piece, class EndMargin>
bool WalkPathPoints(Piece& piece, EndMargin endMarginOnReach) {
  Ref<Transform> point = piece.forwardPath[piece.currentIndex];
  piece.Move(point);
  if (!piece.IsReachedTarget(point)) return true;
  if (!PathGoesOn(piece.forwardPath.Count(), endMarginOnReach(), piece.currentIndex)) return false;
  ++piece.currentIndex;
  return true;
}

}  // namespace sc
