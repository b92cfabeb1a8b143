#pragma once
// Small vector, colour and quaternion math. y is up, z forward, x right; angles in degrees at
// the edges (Euler), radians inside. Euler angles apply about z, then x, then y.
#include <cmath>

namespace sc {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDeg2Rad = static_cast<float>(kPi / 180.0);
constexpr float kRad2Deg = static_cast<float>(180.0 / kPi);

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
inline Vec3 Normalize(Vec3 a) {
  float l = Length(a);
  return l > 1e-6f ? a / l : Vec3{};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Moves at most maxDelta towards target, landing on it exactly when within reach.
inline Vec3 MoveTowards(Vec3 from, Vec3 target, float maxDelta) {
  Vec3 d = target - from;
  float dist = Length(d);
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return from + d / dist * maxDelta;
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(Vec4 a, Vec4 b) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
  }
  friend bool operator==(Quat a, Quat b) = default;
};

inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quat Conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
inline Quat Inverse(Quat q) { return Conjugate(q); }  // unit quaternions only
Quat Normalize(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation applied about z, then x, then y (degrees).
Quat Euler(Vec3 degrees);
// Euler degrees of a rotation, each in [0, 360).
Vec3 ToEuler(Quat q);
// Rotation whose forward (z) is `forward` and whose up is as close to `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
Quat Slerp(Quat a, Quat b, float t);
// Angle between two rotations in degrees, 0..180.
float Angle(Quat a, Quat b);
// Wraps degrees into [0, 360).
float WrapDegrees(float d);

}  // namespace sc
