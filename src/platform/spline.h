#pragma once
// Designer-made paths and the walker that moves an object along one.
// Points are in the path object's local space.
#include "platform/component.h"
#include "platform/list.h"
#include "platform/math.h"

namespace sc {

class SplinePath : public Component {
 public:
  List<Vec3> points;
  bool closed = false;

  // World position at `distance` along the path (clamped, or wrapped when closed).
  Vec3 PointAt(float distance) const;
  float Length() const;
};

// With moveToPath set the object first travels from where it is to the path's first point;
// with it clear it is placed on the first point. Either way it then follows the path at speed.
class SplineWalker : public Component {
 public:
  Ref<SplinePath> path;
  float speed = 1;
  bool moveToPath = false;
  bool loop = false;

  void SetPath(Ref<SplinePath> p);
  bool finished() const { return finished_; }

  void OnEnable() override;
  void Update() override;

 private:
  float distance_ = 0;
  bool approaching_ = false;
  bool finished_ = false;
};

}  // namespace sc
