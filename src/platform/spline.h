#pragma once
// Designer-made paths and the walker that moves an object along one.
//
// A path runs straight from point to point (and back to the first when closed); its points are
// in the path object's local space, so moving, turning or scaling the path object carries the
// path with it, and distances are measured in the world.
// A walker restarts its walk whenever it is enabled or given another path while it walks.
#include "platform/component.h"
#include "platform/list.h"
#include "platform/math.h"

namespace sc {

class SplinePath : public Component {
 public:
  List<Vec3> points;
  bool closed = false;

  // World position at `distance` along the path (clamped, or wrapped when closed). A path
  // without points is its object's position.
  Vec3 PointAt(float distance) const;
  float Length() const;
};

// With moveToPath set the object first travels from where it is to the path's first point;
// with it clear it is placed on the first point. Either way it then follows the path at speed
// (world units per second of game time; at or below 0 it stands still). At the end it stops
// and reads finished, unless `loop` sends it round again from the start.
class SplineWalker : public Component {
 public:
  Ref<SplinePath> path;
  float speed = 1;
  bool moveToPath = false;
  bool loop = false;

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

  float distance_ = 0;
  bool approaching_ = false;
  bool finished_ = false;
};

// The walker on `object`, or null when it has none or its walker is on its way out (destroyed
// this frame): what "does it still have one" means to game logic.
SplineWalker* LiveWalker(const GameObject& object);

}  // namespace sc
