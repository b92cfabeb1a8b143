/*
 * Measures straight-segment paths in world space and moves objects along them. Both path queries
 * transform the local points afresh on each call, so a moved path object takes effect at once. A
 * walker keeps a travelled distance and two state flags: BeginWalk resets them, and Update
 * advances the distance and asks the path for the matching position.
 */
#include "platform/spline.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace sc {

// ---- Path

float SplinePath::Length() const {
  size_t n = points.size();
  if (n < 2) return 0;
  const Transform& t = transform();
  float total = 0;
  Vec3 prev = t.TransformPoint(points.data()[0]);
  // A closed path adds the step i == n, where i % n leads back to point 0.
  for (size_t i = 1; i <= n; ++i) {
    if (i == n && !closed) break;
    Vec3 next = t.TransformPoint(points.data()[i % n]);
    total += Distance(prev, next);
    prev = next;
  }
  return total;
}

Vec3 SplinePath::PointAt(float distance) const {
  size_t n = points.size();
  const Transform& t = transform();
  if (n == 0) return t.position();
  Vec3 first = t.TransformPoint(points.data()[0]);
  if (n == 1) return first;
  if (!(distance > 0)) distance = 0;  // NaN too
  if (closed) {
    float length = Length();
    if (length <= 0) return first;
    distance = std::fmod(distance, length);
  }
  Vec3 prev = first;
  size_t segments = closed ? n : n - 1;
  for (size_t i = 1; i <= segments; ++i) {
    Vec3 next = t.TransformPoint(points.data()[i % n]);
    float d = Distance(prev, next);
    // With segments of 3 and 4, distance 5 leaves 2 after the first, so it lands at 2 / 4 of the
    // second. A zero-length segment returns its end, avoiding 0 / 0.
    if (distance <= d) return d > 0 ? Lerp(prev, next, distance / d) : next;
    distance -= d;
    prev = next;
  }
  return prev;  // past the end of an open path
}

// ---- Walker

void SplineWalker::SetPath(Ref<SplinePath> p) {
  path = p;
  if (isActiveAndEnabled()) BeginWalk();
}

void SplineWalker::OnEnable() {
  BeginWalk();
}

void SplineWalker::BeginWalk() {
  distance_ = 0;
  finished_ = false;
  approaching_ = moveToPath;
  if (SplinePath* p = path.get(); p && !moveToPath) transform().SetPosition(p->PointAt(0));
}

void SplineWalker::Update() {
  SplinePath* p = path.get();
  if (!p || finished_) return;  // no path yet: wait for one
  float step = std::max(0.0f, speed) * static_cast<float>(scene().time().deltaTime);
  // Catches NaN, as from infinite speed times a zero delta.
  if (!(step >= 0)) step = 0;
  if (approaching_) {
    Vec3 from = transform().position();
    Vec3 start = p->PointAt(0);
    float gap = Distance(from, start);
    if (gap > step) {
      transform().SetPosition(MoveTowards(from, start, step));
      return;
    }
    // Arrived: what is left of this frame's travel goes along the path.
    approaching_ = false;
    distance_ = 0;
    step -= gap;
  }
  float length = p->Length();
  distance_ += step;
  // At 9.5 of length 10, a step of 1 wraps to 0.5. A zero-length path finishes even when looping.
  if (loop && length > 0) {
    distance_ = std::fmod(distance_, length);
  } else if (distance_ >= length) {
    distance_ = length;
    finished_ = true;
  }
  transform().SetPosition(p->PointAt(distance_));
}

SplineWalker* LiveWalker(const GameObject& object) {
  for (const auto& c : object.components()) {
    auto* w = dynamic_cast<SplineWalker*>(c.get());
    // Looks past a walker being destroyed, so a live one after it is found.
    if (w && !w->destroying()) return w;
  }
  return nullptr;
}

}  // namespace sc
