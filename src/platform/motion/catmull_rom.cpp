#include "platform/internal/catmull_rom.h"

#include <cmath>

namespace sc {

namespace {

// Centripetal knot spacing: the square root of the distance between neighbours.
float Knot(Vec3 a, Vec3 b) {
  return std::sqrt(Distance(a, b));
}

// The tangent at p1 of the curve p0 -> p1 -> p2 scaled to the stretch p1 -> p2. A neighbour in
// the same place as p1 has no direction to give: the tangent is then the stretch itself.
Vec3 Tangent(Vec3 p0, Vec3 p1, Vec3 p2, float t01, float t12) {
  if (!(t01 > 1e-6f) || !(t12 > 1e-6f)) return p2 - p1;
  return (p2 - p1) + ((p1 - p0) * (1 / t01) - (p2 - p0) * (1 / (t01 + t12))) * t12;
}
Vec3 TangentOut(Vec3 p1, Vec3 p2, Vec3 p3, float t12, float t23) {
  if (!(t23 > 1e-6f) || !(t12 > 1e-6f)) return p2 - p1;
  return (p2 - p1) + ((p3 - p2) * (1 / t23) - (p3 - p1) * (1 / (t12 + t23))) * t12;
}

// The stretch p1 -> p2 with p0 before and p3 after; its end stop is p2 itself, so the curve
// passes through every point exactly.
void AddStretch(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, PathTable& table) {
  float t01 = Knot(p0, p1), t12 = Knot(p1, p2), t23 = Knot(p2, p3);
  Vec3 m1 = Tangent(p0, p1, p2, t01, t12);
  Vec3 m2 = TangentOut(p1, p2, p3, t12, t23);
  // Hermite form: a u^3 + b u^2 + m1 u + p1.
  Vec3 a = p1 * 2 - p2 * 2 + m1 + m2;
  Vec3 b = p2 * 3 - p1 * 3 - m1 * 2 - m2;
  for (int k = 1; k < kCurveSamples; ++k) {
    float u = static_cast<float>(k) / kCurveSamples;
    table.Add(((a * u + b) * u + m1) * u + p1);
  }
  table.Add(p2);
}

}  // namespace

void SampleCatmullRom(const Vec3* p, size_t n, bool closed, PathTable& table) {
  table.Clear();
  table.stops.reserve(n * kCurveSamples + 1);
  table.at.reserve(n * kCurveSamples + 1);
  table.Add(p[0]);
  // Open ends borrow a point mirrored through the end, so the curve leaves the end straight
  // towards its neighbour's side.
  auto at = [&](long long i) -> Vec3 {
    long long count = static_cast<long long>(n);
    if (closed) return p[((i % count) + count) % count];
    if (i < 0) return p[0] * 2 - p[1];
    if (i >= count) return p[n - 1] * 2 - p[n - 2];
    return p[i];
  };
  long long stretches = static_cast<long long>(closed ? n : n - 1);
  for (long long i = 0; i < stretches; ++i)
    AddStretch(at(i - 1), at(i), at(i + 1), at(i + 2), table);
}

}  // namespace sc
