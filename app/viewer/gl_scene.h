#pragma once
// Draws a Picture's primitives with OpenGL 3.3: one shader with a directional light, solid
// items first, then the see-through ones from the farthest in.
#include <array>
#include <string>
#include <vector>

#include "viewer/picture.h"

namespace sc::view {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current OpenGL 3.3 context with its functions loaded.
  bool Init(std::string* error);
  // Clears to the sky and draws; the world images (zone fills) are drawn as flat squares.
  void Draw(const Picture& picture, Viewport vp);
  // The camera's view and projection as last drawn, for placing world text.
  const Mat4& viewProjection() const { return viewProjection_; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0;
    int count = 0;
  };
  void Upload(Mesh& mesh, const std::vector<float>& vertices);
  void DrawOne(const DrawItem& item);

  unsigned program_ = 0;
  std::array<Mesh, 6> meshes_{};
  Mat4 viewProjection_ = Mat4::Identity();
  Vec3 cameraPosition_;
  int uMvp_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLight_ = -1, uCamera_ = -1,
      uCut_ = -1, uCutTop_ = -1, uHalf_ = -1, uRim_ = -1, uStripes_ = -1, uStripeOffset_ = -1;
  std::vector<const DrawItem*> see_through_;
  std::vector<DrawItem> flats_;
};

// The primitives as triangle lists of position and normal (6 floats a vertex), in their own
// space (see MeshHalfSize).
std::vector<float> MeshVertices(MeshKind mesh);

}  // namespace sc::view
