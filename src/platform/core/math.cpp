#include "platform/core/math.h"

#include <algorithm>

namespace sc {

Quat Normalize(Quat q) {
  float l = std::sqrt(Dot(q, q));
  if (l < 1e-9f) return Quat::Identity();
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = Normalize(axis);
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Euler(Vec3 d) {
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r + 0.0f;  // -0 reads as 0
}

Vec3 ToEuler(Quat q) {
  q = Normalize(q);
  // Inverse of R = Ry * Rx * Rz, from the matrix terms: sin(x) = -m12, and m02, m22 (and
  // m10, m11) are the heading (and roll) sines and cosines scaled by cos(x). Reading x with
  // atan2 keeps it precise near +-90, where asin loses half its digits.
  float m02 = 2.0f * (q.x * q.z + q.w * q.y), m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float m10 = 2.0f * (q.x * q.y + q.w * q.z), m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  float cosX = std::sqrt(m02 * m02 + m22 * m22);
  float x = std::atan2(sinX, cosX);
  float y, z;
  if (cosX > 1e-5f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Gimbal lock: heading and roll turn about one axis; fold the roll into the heading.
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    z = 0;
  }
  return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalize(forward);
  if (Length(f) < 0.5f) return Quat::Identity();
  Vec3 r = Cross(Normalize(up), f);
  if (Length(r) < 1e-6f) {
    // Looking along up: pick any right that is perpendicular.
    r = Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
  }
  r = Normalize(r);
  Vec3 u = Cross(f, r);
  // Columns r, u, f of the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

Quat Slerp(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Angle(Quat a, Quat b) {
  // From the rotation between them: acos of a dot product near 1 would blur small angles.
  Quat d = Conjugate(Normalize(a)) * Normalize(b);
  float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(s, std::fabs(d.w)) * kRad2Deg;
}

}  // namespace sc
