#pragma once
// The little matrix math the viewer needs: model, view and projection matrices, projecting a
// point to the screen and casting a ray from it. Column-major, as OpenGL reads them.
#include <array>
#include <optional>

#include "platform/core/math.h"

namespace sc::view {

struct Mat4 {
  std::array<float, 16> m{};  // column-major: m[col * 4 + row]
  static Mat4 Identity();
  float& at(int row, int col) { return m[Index(row, col)]; }
  float at(int row, int col) const { return m[Index(row, col)]; }
  static size_t Index(int row, int col) {
    return static_cast<size_t>(col) * 4 + static_cast<size_t>(row);
  }
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

struct Vec4f {
  float x = 0, y = 0, z = 0, w = 0;
};
Vec4f operator*(const Mat4& a, Vec4f v);

// Translation, rotation, then scale: what a transform's world values make.
Mat4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale);
// The inverse transpose of the model's 3x3 part, for normals (in a 4x4, last row and column 0).
Mat4 NormalMatrix(Quat rotation, Vec3 scale);

// A camera at `position` looking along its rotation's forward (z), up its y. The view keeps
// the world's x to the right and y up on the screen.
Mat4 ViewMatrix(Vec3 position, Quat rotation);
// Vertical field of view in degrees.
Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);

struct Viewport {
  float width = 1, height = 1;  // pixels
};

// Where a world point lands in pixels (x right, y down from the top left), and its depth in
// front of the camera; none when it is behind the camera.
struct ScreenPoint {
  float x = 0, y = 0, depth = 0;
};
std::optional<ScreenPoint> Project(const Mat4& viewProjection, Vec3 world, Viewport vp);

// Whether a world point is inside the camera's view: in front of it, between the near and far
// planes, within the picture's edges (a point on an edge counts as in).
bool InView(const Mat4& viewProjection, Vec3 world);

struct Ray {
  Vec3 origin, direction;  // direction of unit length
};
Ray RayThroughPixel(Vec3 cameraPosition, Quat cameraRotation, float fovDegrees, Viewport vp,
                    float px, float py);

// Where the ray enters a box of half-size `half` round `center` in an object's own space, as
// a distance along the ray; none when it misses.
std::optional<float> HitBox(const Ray& ray, Vec3 position, Quat rotation, Vec3 scale, Vec3 center,
                            Vec3 half);

}  // namespace sc::view
