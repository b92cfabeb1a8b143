/*
 * Builds the matrices that carry a point from an object's space to clip space, and goes back from
 * a pixel to a ray in the world. Points are column vectors, so a product applies its right-hand
 * matrix first and a view-projection is the projection times the view. Project and InView take
 * that product, while RayThroughPixel works from the camera's pose and field of view, which must
 * match those behind the matrices for the ray to pass through what is drawn at the pixel.
 */
#include "viewer/view_math.h"

#include <algorithm>
#include <cmath>

namespace sc::view {

Mat4 Mat4::Identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
      r.at(row, col) = s;
    }
  }
  return r;
}

Vec4f operator*(const Mat4& a, Vec4f v) {
  float in[4] = {v.x, v.y, v.z, v.w};
  float out[4] = {};
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 4; ++k) out[row] += a.at(row, k) * in[k];
  }
  return {out[0], out[1], out[2], out[3]};
}

namespace {

void SetColumns(Mat4& r, Vec3 x, Vec3 y, Vec3 z) {
  for (int i = 0; i < 3; ++i) {
    r.at(i, 0) = x[i];
    r.at(i, 1) = y[i];
    r.at(i, 2) = z[i];
  }
}

// A flattened axis gives 0 instead of infinity, so NormalMatrix stays finite.
float SafeInverse(float s) {
  return std::fabs(s) < 1e-8f ? 0.0f : 1.0f / s;
}

}  // namespace

Mat4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = Mat4::Identity();
  SetColumns(r, rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0},
             rotation * Vec3{0, 0, scale.z});
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Mat4 NormalMatrix(Quat rotation, Vec3 scale) {
  // Rotation times inverse scale is already the inverse transpose, so nothing is inverted: a scale
  // of 2 along x gives a first column of length 0.5.
  Mat4 r;
  SetColumns(r, rotation * Vec3{SafeInverse(scale.x), 0, 0},
             rotation * Vec3{0, SafeInverse(scale.y), 0},
             rotation * Vec3{0, 0, SafeInverse(scale.z)});
  return r;
}

Mat4 ViewMatrix(Vec3 position, Quat rotation) {
  Vec3 right = rotation * Vec3::Right(), up = rotation * Vec3::Up();
  Vec3 forward = rotation * Vec3::Forward();
  Mat4 r = Mat4::Identity();
  // Rows: right, up, and -forward (the camera looks down -z in clip terms).
  Vec3 rows[3] = {right, up, -forward};
  for (int i = 0; i < 3; ++i) {
    r.at(i, 0) = rows[i].x;
    r.at(i, 1) = rows[i].y;
    r.at(i, 2) = rows[i].z;
    // Moves the camera to the origin: unrotated at z = -10, it sees the world's origin at view z =
    // -10, ten units ahead.
    r.at(i, 3) = -Dot(rows[i], position);
  }
  return r;
}

Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovDegrees * kDeg2Rad * 0.5f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  // Makes clip w the distance ahead of the camera, which Project returns as depth; after the
  // divide, the near plane lands at z = -1 and the far plane at 1.
  r.at(3, 2) = -1;
  return r;
}

std::optional<ScreenPoint> Project(const Mat4& viewProjection, Vec3 world, Viewport vp) {
  Vec4f clip = viewProjection * Vec4f{world.x, world.y, world.z, 1};
  if (clip.w <= 1e-5f) return std::nullopt;
  float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return ScreenPoint{(nx * 0.5f + 0.5f) * vp.width, (0.5f - ny * 0.5f) * vp.height, clip.w};
}

bool InView(const Mat4& viewProjection, Vec3 world) {
  Vec4f clip = viewProjection * Vec4f{world.x, world.y, world.z, 1};
  if (!(clip.w > 1e-5f)) return false;  // behind the camera, or no number
  return std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w && std::fabs(clip.z) <= clip.w;
}

Ray RayThroughPixel(Vec3 cameraPosition, Quat cameraRotation, float fovDegrees, Viewport vp,
                    float px, float py) {
  float tanHalf = std::tan(fovDegrees * kDeg2Rad * 0.5f);
  float aspect = vp.width / std::max(vp.height, 1.0f);
  float nx = (px / vp.width) * 2 - 1, ny = 1 - (py / vp.height) * 2;
  Vec3 local{nx * tanHalf * aspect, ny * tanHalf, 1};
  return {cameraPosition, Normalize(cameraRotation * local)};
}

std::optional<float> HitBox(const Ray& ray, Vec3 position, Quat rotation, Vec3 scale, Vec3 center,
                            Vec3 half) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(scale[i]) < 1e-6f) return std::nullopt;  // flattened away: nothing to hit
  }
  Quat back = Inverse(rotation);
  // The direction is not normalized again after scaling, so t stays a world distance. With scale
  // 2, half 0.5 and center 0, a ray from z = -10 along z enters at (-0.5 + 5) / 0.5 = 9.
  Vec3 o = back * (ray.origin - position), d = back * ray.direction;
  // Starting at 0 rejects boxes behind the origin and returns 0 from inside one.
  float tMin = 0, tMax = 1e30f;
  for (int i = 0; i < 3; ++i) {
    float oi = o[i] / scale[i] - center[i], di = d[i] / scale[i];
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-half[i] - oi) / di, t2 = (half[i] - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

}  // namespace sc::view
