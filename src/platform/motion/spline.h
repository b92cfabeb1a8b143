#pragma once
// Designer-made paths and the walker that moves an object along one.
//
// A `linear` path runs straight from point to point (and back to the first when closed); a
// `catmullRom` path curves through its points (centripetal Catmull-Rom, worked out on the
// points' world places, catmull_rom.h). Its points are in the path object's local space, so moving,
// turning or scaling the path object carries the path with it, and distances are measured in the
// world. A walker restarts its walk whenever it is enabled or given another path while it walks.
//
// A path is measured once (its table of distances, path_table.h) and again only when its
// points were written or its object's world pose (position, rotation, scale, its parents'
// too) is no longer the one it was measured at: a walker's step halves the table, whatever
// the path's length, and a path whose object moves costs its point count once per move.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/internal/counted_list.h"
#include "platform/internal/path_table.h"

namespace sc {

// How a path runs between its points; linear keeps the exact floats of the straight path.
enum class PathKind { linear, catmullRom };

class SplinePath : public Component {
 public:
  CountedList<Vec3> points;
  bool closed = false;
  PathKind kind = PathKind::linear;

  // World position at `distance` along the path (clamped, or wrapped when closed). A path
  // without points is its object's position.
  Vec3 PointAt(float distance) const;
  float Length() const;
  // The way the path runs at `distance` (clamped or wrapped like PointAt), normalised; the zero
  // vector where it has no way (fewer than two points, or all in one place).
  Vec3 DirectionAt(float distance) const;

 private:
  // What a measure was made for: the points' change count, the closed flag and the object's
  // world pose, compared bit for bit.
  struct MeasuredFor {
    uint64_t changes = 0;
    bool closed = false;
    PathKind kind = PathKind::linear;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // The table for the points as they stand now (at least two points).
  const PathTable& Table() const;
  MeasuredFor Now() const;
  // `distance` as PointAt reads it: from 0, wrapped round a closed path.
  float Along(const PathTable& table, float distance) const;

  mutable PathTable table_;
  mutable MeasuredFor measuredFor_;
  mutable bool measured_ = false;
};

// With moveToPath set the object first travels from where it is to the path's first point;
// with it clear it is placed on the first point. Either way it then follows the path at speed
// (world units per second of game time; at or below 0 it stands still). At the end it stops
// and reads finished, unless `loop` sends it round again from the start. With faceAlong set it
// turns to look the way it goes (along the path, or towards it while approaching), world up
// kept up; where the way has no direction it keeps the rotation it had.
class SplineWalker : public Component {
 public:
  Ref<SplinePath> path;
  float speed = 1;
  bool moveToPath = false;
  bool loop = false;
  bool faceAlong = false;

  void SetPath(Ref<SplinePath> p);
  void SetMoveToPath(bool on) { moveToPath = on; }
  bool finished() const { return finished_; }
  // Distance travelled along the path (0 while still travelling to it).
  float distance() const { return distance_; }
  bool approaching() const { return approaching_; }

  void OnEnable() override;
  void Update() override;

 private:
  void BeginWalk();
  void Face(Vec3 way);

  float distance_ = 0;
  bool approaching_ = false;
  bool finished_ = false;
};

// The walker on `object`, or null when it has none or its walker is on its way out (destroyed
// this frame): what "does it still have one" means to game logic.
SplineWalker* LiveWalker(const GameObject& object);

}  // namespace sc
