/*
 * Turns a path's points into a table of world distances and moves objects along it. Length, place
 * and direction queries share the table, which is rebuilt when the snapshot from Now() differs
 * from the stored one. The walker keeps only a distance and two flags: BeginWalk resets them, then
 * each Update adds the frame's travel and asks the path where that is and which way it runs.
 */
#include "platform/motion/spline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene.h"
#include "platform/internal/catmull_rom.h"

namespace sc {

// ---- Path

SplinePath::MeasuredFor SplinePath::Now() const {
  const Transform& t = transform();
  return {points.changes(), closed, kind, t.position(), t.rotation(), t.lossyScale()};
}

namespace {

bool Same(const Vec3& a, const Vec3& b) {
  // Bitwise, so a NaN pose still matches itself and does not force a rebuild on each query; 0 and
  // -0 differ, which costs only a needless rebuild.
  return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}
bool Same(const Quat& a, const Quat& b) {
  return std::memcmp(&a, &b, sizeof(Quat)) == 0;
}

}  // namespace

const PathTable& SplinePath::Table() const {
  MeasuredFor now = Now();
  const MeasuredFor& was = measuredFor_;
  if (measured_ && now.changes == was.changes && now.closed == was.closed && now.kind == was.kind &&
      Same(now.position, was.position) && Same(now.rotation, was.rotation) &&
      Same(now.scale, was.scale)) {
    return table_;
  }
  const Transform& t = transform();
  size_t n = points.size();
  if (kind == PathKind::catmullRom && n >= 2) {
    std::vector<Vec3> world(n);
    for (size_t i = 0; i < n; ++i) world[i] = t.TransformPoint(points.data()[i]);
    SampleCatmullRom(world.data(), n, closed, table_);
  } else {
    table_.Clear();
    for (size_t i = 0; i < n; ++i) table_.Add(t.TransformPoint(points.data()[i]));
    // Repeating the first stop gives the closing stretch its length: three points make four stops.
    if (closed && n >= 2) table_.Add(table_.stops.front());
  }
  measuredFor_ = now;
  measured_ = true;
  return table_;
}

float SplinePath::Length() const {
  if (points.size() < 2) return 0;
  return Table().length();
}

Vec3 SplinePath::PointAt(float distance) const {
  size_t n = points.size();
  const Transform& t = transform();
  if (n == 0) return t.position();
  if (n == 1) return t.TransformPoint(points.data()[0]);
  const PathTable& table = Table();
  if (closed && table.length() <= 0) return table.stops.front();
  return table.At(Along(table, distance));
}

float SplinePath::Along(const PathTable& table, float distance) const {
  if (!(distance > 0)) distance = 0;  // NaN too
  // On a closed path of length 10, 23 becomes 3 and exactly 10 becomes 0. A zero length skips the
  // wrap, as fmod by 0 is NaN.
  if (closed && !(table.length() <= 0)) distance = std::fmod(distance, table.length());
  return distance;
}

Vec3 SplinePath::DirectionAt(float distance) const {
  if (points.size() < 2) return {};
  const PathTable& table = Table();
  Vec3 way = table.DirectionAt(Along(table, distance));
  float length = sc::Length(way);
  if (!(length > 0) || !std::isfinite(length)) return {};
  return way / length;
}

// ---- Walker

void SplineWalker::SetPath(Ref<SplinePath> p) {
  path = p;
  // A disabled walker only stores the path; OnEnable starts the walk later.
  if (isActiveAndEnabled()) BeginWalk();
}

void SplineWalker::OnEnable() {
  BeginWalk();
}

void SplineWalker::BeginWalk() {
  distance_ = 0;
  finished_ = false;
  approaching_ = moveToPath;
  SplinePath* p = path.get();
  if (!p || moveToPath) return;
  transform().SetPosition(p->PointAt(0));
  if (faceAlong) Face(p->DirectionAt(0));
}

void SplineWalker::Face(Vec3 way) {
  // The ways passed in are unit length or zero, so 0.5 tells them apart despite rounding.
  if (Length(way) > 0.5f) transform().SetRotation(LookRotation(way));
}

void SplineWalker::Update() {
  SplinePath* p = path.get();
  if (!p || finished_) return;  // no path yet: wait for one
  float step = std::max(0.0f, speed) * static_cast<float>(scene().time().deltaTime);
  // Infinite speed times a zero frame time is NaN, which this negated test also turns into 0.
  if (!(step >= 0)) step = 0;
  if (approaching_) {
    Vec3 from = transform().position();
    Vec3 start = p->PointAt(0);
    float gap = Distance(from, start);
    if (gap > step) {
      transform().SetPosition(MoveTowards(from, start, step));
      if (faceAlong && gap > 0) Face((start - from) / gap);
      return;
    }
    // Arrived: what is left of this frame's travel goes along the path.
    approaching_ = false;
    distance_ = 0;
    // With a step of 0.5 and a gap of 0.3, 0.2 is left for the path.
    step -= gap;
  }
  float length = p->Length();
  distance_ += step;
  if (loop && length > 0) {
    distance_ = std::fmod(distance_, length);
  } else if (distance_ >= length) {
    // A path of zero length ends here at once, even with loop set. A closed path walked without
    // loop ends on its first point, since PointAt wraps the full length to 0.
    distance_ = length;
    finished_ = true;
  }
  transform().SetPosition(p->PointAt(distance_));
  if (faceAlong) Face(p->DirectionAt(distance_));
}

SplineWalker* LiveWalker(const GameObject& object) {
  for (const auto& c : object.components()) {
    auto* w = dynamic_cast<SplineWalker*>(c.get());
    // Goes on past a walker being destroyed, so a replacement added beside it is found.
    if (w && !w->destroying()) return w;
  }
  return nullptr;
}

}  // namespace sc
