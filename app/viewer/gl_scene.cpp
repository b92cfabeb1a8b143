/*
 * Draws a Picture with one shader program and six fixed meshes. Init compiles and links the
 * program, looks up the uniforms and uploads what MeshVertices builds; it has to succeed before
 * Draw is called. Draw sets the camera and light, sends solid items straight to DrawOne, and
 * gathers see-through items and the flat squares of world images to draw afterwards, sorted by
 * distance. DrawOne relies on the program and the viewProjection_ that Draw has set.
 */
#include "viewer/gl_scene.h"

#include <algorithm>
#include <cmath>

#include "viewer/gl_api.h"

namespace sc::view {

namespace {

// The normal gets w = 0 and its own matrix, so moving an object doesn't bend its lighting. vLocal
// stays in mesh space because the cut and the stripes are measured there.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp, uModel, uNormal;
out vec3 vNormal, vLocal, vWorld;
void main() {
  vLocal = aPos;
  vWorld = (uModel * vec4(aPos, 1)).xyz;
  vNormal = (uNormal * vec4(aNormal, 0)).xyz;
  gl_Position = uMvp * vec4(aPos, 1);
}
)";

// h runs from 0 at the mesh's bottom to 1 at its top. With uCut at 0.25, the lowest quarter is
// kept when uCutTop is 0, and everything above it otherwise; at 1 nothing is cut. The normal is
// turned towards the eye, so the inside of a cut mesh is lit as well. Stripes repeat four times a
// local unit, and the rim grows as the surface turns away from the eye.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal, vLocal, vWorld;
uniform vec4 uColor;
uniform vec3 uLight, uCamera;
uniform float uCut, uHalf, uRim;
uniform int uCutTop, uStripes;
uniform vec2 uStripeOffset;
out vec4 fragColor;
void main() {
  float h = (vLocal.y + uHalf) / (2.0 * uHalf);
  if (uCut < 1.0) {
    if (uCutTop == 0 && h > uCut) discard;
    if (uCutTop != 0 && h < uCut) discard;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCamera - vWorld);
  if (dot(n, toEye) < 0.0) n = -n;
  float diffuse = max(dot(n, -uLight), 0.0);
  vec3 c = uColor.rgb * (0.5 + 0.6 * diffuse);
  if (uStripes != 0) {
    float s = fract((vLocal.x + uStripeOffset.x) * 4.0 + (vLocal.z + uStripeOffset.y) * 4.0);
    if (s < 0.5) c *= 0.65;
  }
  if (uRim > 0.0) c += vec3(1.0, 0.95, 0.8) * pow(1.0 - max(dot(n, toEye), 0.0), 2.0) * 0.8 * uRim;
  fragColor = vec4(min(c, vec3(1.0)), uColor.a);
}
)";

// Returns 0 on failure, with the shader already deleted and the log in `error` if that is given.
// On success the caller owns the shader and must delete it.
unsigned Compile(unsigned kind, const char* source, std::string* error) {
  unsigned s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  int ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("the viewer's shader does not compile: ") + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

// ---- Primitives

struct Builder {
  std::vector<float> v;
  void Vertex(Vec3 p, Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc) {
    Vertex(a, na);
    Vertex(b, nb);
    Vertex(c, nc);
  }
  // The corners go round the edge in order; the square is split along the a-c diagonal and has one
  // flat normal.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    Tri(a, b, c, n, n, n);
    Tri(a, c, d, n, n, n);
  }
};

constexpr int kSegments = 24, kRings = 12;

// phi is measured from the top pole, so phi = 0 gives (0, 1, 0), and theta turns around the Y
// axis.
Vec3 OnSphere(float theta, float phi) {
  return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}

// A sphere of radius r whose upper half is lifted by `lift` and lower half dropped by it.
void Capsule(Builder& b, float r, float lift) {
  // Rings go from the top pole down: of the 12, rings 0 to 5 form the upper half and 6 to 11 the
  // lower. Normals come from the unshifted sphere, so the lift doesn't change the shading.
  for (int i = 0; i < kRings; ++i) {
    float p0 = static_cast<float>(kPi) * static_cast<float>(i) / kRings;
    float p1 = static_cast<float>(kPi) * static_cast<float>(i + 1) / kRings;
    for (int j = 0; j < kSegments; ++j) {
      float t0 = 2 * static_cast<float>(kPi) * static_cast<float>(j) / kSegments;
      float t1 = 2 * static_cast<float>(kPi) * static_cast<float>(j + 1) / kSegments;
      Vec3 n[4] = {OnSphere(t0, p0), OnSphere(t1, p0), OnSphere(t1, p1), OnSphere(t0, p1)};
      Vec3 p[4];
      float shift = i < kRings / 2 ? lift : -lift;  // upper rings up, lower rings down
      for (int k = 0; k < 4; ++k) p[k] = n[k] * r + Vec3{0, shift, 0};
      b.Tri(p[0], p[1], p[2], n[0], n[1], n[2]);
      b.Tri(p[0], p[2], p[3], n[0], n[2], n[3]);
    }
    // Ring 5 ends at the equator, where the lift has opened a gap of 2 * lift. A plain sphere has
    // no gap, and its band would be triangles of no area.
    if (lift > 0 && i == kRings / 2 - 1) {
      // The straight middle between the two halves.
      for (int j = 0; j < kSegments; ++j) {
        float t0 = 2 * static_cast<float>(kPi) * static_cast<float>(j) / kSegments;
        float t1 = 2 * static_cast<float>(kPi) * static_cast<float>(j + 1) / kSegments;
        Vec3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
        Vec3 a = n0 * r + Vec3{0, lift, 0}, c = n1 * r + Vec3{0, -lift, 0};
        Vec3 bb = n1 * r + Vec3{0, lift, 0}, d = n0 * r + Vec3{0, -lift, 0};
        b.Tri(a, bb, c, n0, n1, n1);
        b.Tri(a, c, d, n0, n1, n0);
      }
    }
  }
}

// Radius 0.5 and y from -1 to 1, the same extent as the capsule. The sides use radial normals to
// look round, while the caps repeat the rim points with flat normals to keep a sharp edge.
void Cylinder(Builder& b) {
  Vec3 up = Vec3::Up(), down{0, -1, 0};
  for (int j = 0; j < kSegments; ++j) {
    float t0 = 2 * static_cast<float>(kPi) * static_cast<float>(j) / kSegments;
    float t1 = 2 * static_cast<float>(kPi) * static_cast<float>(j + 1) / kSegments;
    Vec3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
    Vec3 a0 = n0 * 0.5f, a1 = n1 * 0.5f;
    Vec3 top0 = a0 + up, top1 = a1 + up, bot0 = a0 + down, bot1 = a1 + down;
    b.Tri(top0, top1, bot1, n0, n1, n1);
    b.Tri(top0, bot1, bot0, n0, n1, n0);
    b.Tri(up, top1, top0, up, up, up);
    b.Tri(down, bot0, bot1, down, down, down);
  }
}

void Cube(Builder& b) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    // Taking the axes in a cycle gives each face its two edge directions: for a = 1 the normal is
    // Y, u is Z and w is X.
    Vec3 n = axes[a], u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
    for (float side : {0.5f, -0.5f}) {
      Vec3 c = n * side, nn = n * (side > 0 ? 1.0f : -1.0f);
      // Opposite faces are wound the same way and only the normal is flipped, so one of each pair
      // shows its back to the outside. This is why Draw needs face culling off.
      b.Quad(c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f,
             c - u * 0.5f + w * 0.5f, nn);
    }
  }
}

}  // namespace

std::vector<float> MeshVertices(MeshKind mesh) {
  Builder b;
  switch (mesh) {
    case MeshKind::cube:
      Cube(b);
      break;
    case MeshKind::sphere:
      Capsule(b, 0.5f, 0);
      break;
    case MeshKind::capsule:
      Capsule(b, 0.5f, 0.5f);
      break;
    case MeshKind::cylinder:
      Cylinder(b);
      break;
    case MeshKind::plane:
      b.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, Vec3::Up());
      break;
    case MeshKind::quad:
      b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
      break;
  }
  // b.v is a member and not a local variable, so without the move it would be copied.
  return std::move(b.v);
}

// Deletes GL objects, so the context they were made in has to be current still.
SceneRenderer::~SceneRenderer() {
  if (!gl::DeleteProgram) return;  // never initialised
  for (Mesh& m : meshes_) {
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
  }
  if (program_) gl::DeleteProgram(program_);
}

bool SceneRenderer::Init(std::string* error) {
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  program_ = gl::CreateProgram();
  gl::AttachShader(program_, vs);
  gl::AttachShader(program_, fs);
  gl::LinkProgram(program_);
  // Deleting a shader that is attached only marks it; it goes away with the program, so the linked
  // program keeps working.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  int ok = 0;
  gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
  // program_ keeps its name after a failed link, and the destructor deletes it.
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("the viewer's shader does not link: ") + log;
    return false;
  }
  auto u = [&](const char* name) { return gl::GetUniformLocation(program_, name); };
  uMvp_ = u("uMvp");
  uModel_ = u("uModel");
  uNormal_ = u("uNormal");
  uColor_ = u("uColor");
  uLight_ = u("uLight");
  uCamera_ = u("uCamera");
  uCut_ = u("uCut");
  uCutTop_ = u("uCutTop");
  uHalf_ = u("uHalf");
  uRim_ = u("uRim");
  uStripes_ = u("uStripes");
  uStripeOffset_ = u("uStripeOffset");
  // The slot is the MeshKind's own number, since DrawOne indexes meshes_ by it. A new kind needs
  // this 6, the array size and the switch in MeshVertices to grow together.
  for (int k = 0; k < 6; ++k) Upload(meshes_[static_cast<size_t>(k)], MeshVertices(MeshKind(k)));
  return true;
}

void SceneRenderer::Upload(Mesh& mesh, const std::vector<float>& vertices) {
  gl::GenVertexArrays(1, &mesh.vao);
  gl::BindVertexArray(mesh.vao);
  gl::GenBuffers(1, &mesh.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
  // Each vertex takes 24 bytes, with the position at byte 0 and the normal at byte 12. Attributes
  // 0 and 1 match the layout locations in the vertex shader, and the vertex array remembers both
  // along with the buffer.
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
  gl::EnableVertexAttribArray(1);
  // Six floats make a vertex: the cube's 216 floats give 36 vertices, two triangles for each of
  // its six faces.
  mesh.count = static_cast<int>(vertices.size() / 6);
  gl::BindVertexArray(0);
}

void SceneRenderer::Draw(const Picture& picture, Viewport vp) {
  gl::Viewport(0, 0, static_cast<int>(vp.width), static_cast<int>(vp.height));
  gl::ClearColor(0.62f, 0.8f, 0.95f, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  const CameraView& cam = picture.camera;
  cameraPosition_ = cam.position;
  // The height is held to at least 1 so that an empty viewport doesn't divide by zero. The product
  // is kept for viewProjection(), so world text must be placed after this Draw to match the frame.
  viewProjection_ = Perspective(cam.fieldOfView, vp.width / std::max(vp.height, 1.0f), 0.1f, 500) *
                    ViewMatrix(cam.position, cam.rotation);
  gl::UseProgram(program_);
  Vec3 light = Normalize(Vec3{-0.4f, -1.0f, 0.5f});
  gl::Uniform3f(uLight_, light.x, light.y, light.z);
  gl::Uniform3f(uCamera_, cam.position.x, cam.position.y, cam.position.z);

  // World images (a zone's fill) lie flat just above their object: a dim square, and the
  // filled part from one side.
  flats_.clear();
  for (const ImageItem& im : picture.images) {
    if (im.onScreen) continue;
    DrawItem back;
    back.mesh = MeshKind::plane;
    // The small lift keeps the square from flickering against the surface it lies on; the fill
    // sits another 0.01 higher for the same reason.
    back.position = im.position + Vec3{0, 0.02f, 0};
    back.rotation = im.rotation;
    back.scale = Scale(im.scale, {2, 1, 2});
    back.color = {0.15f, 0.15f, 0.15f, 0.35f};
    flats_.push_back(back);
    if (im.fill > 0) {
      DrawItem fill = back;
      // The plane is one unit wide, so the doubled scale makes the back span -scale.z to scale.z.
      // With scale.z = 1 and fill = 0.25, the fill is 0.5 long and centred at -0.75, covering -1
      // to -0.5: it grows from the -z edge.
      fill.position = im.position + im.rotation * Vec3{0, 0.03f, (im.fill - 1) * im.scale.z};
      fill.scale = Scale(im.scale, {2, 1, 2 * im.fill});
      fill.color = im.color;
      flats_.push_back(fill);
    }
  }

  see_through_.clear();
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  for (const DrawItem& d : picture.items) {
    if (d.transparent())
      see_through_.push_back(&d);
    else
      DrawOne(d);
  }
  // Pointers are taken only now that flats_ is complete, as a push_back could move its items. They
  // point into flats_ and the picture, and are used only within this call.
  for (const DrawItem& d : flats_) see_through_.push_back(&d);
  // Blending mixes with what is already there, so farther items must come first. The order goes by
  // item centres.
  std::sort(see_through_.begin(), see_through_.end(), [&](const DrawItem* a, const DrawItem* b) {
    return Distance(a->position, cam.position) > Distance(b->position, cam.position);
  });
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so solid items hide what lies behind them, but see-through items leave
  // no depth and can't hide one another.
  gl::DepthMask(GL_FALSE);
  for (const DrawItem* d : see_through_) DrawOne(*d);
  // glClear obeys the depth mask: left off, the next frame's clear would keep the old depth.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
}

void SceneRenderer::DrawOne(const DrawItem& d) {
  Mat4 model = ModelMatrix(d.position, d.rotation, d.scale);
  Mat4 mvp = viewProjection_ * model;
  Mat4 normal = NormalMatrix(d.rotation, d.scale);
  // GL_FALSE means no transposing, so m has to hold the matrix column by column.
  gl::UniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m.data());
  gl::UniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
  gl::UniformMatrix4fv(uNormal_, 1, GL_FALSE, normal.m.data());
  gl::Uniform4f(uColor_, d.color.r, d.color.g, d.color.b, d.color.a);
  gl::Uniform1f(uCut_, d.cut);
  gl::Uniform1i(uCutTop_, d.cutFromTop ? 1 : 0);
  // The shader divides by twice this value, so the floor of 0.01 keeps a mesh of no height from
  // dividing by zero.
  gl::Uniform1f(uHalf_, std::max(MeshHalfSize(d.mesh).y, 0.01f));
  gl::Uniform1f(uRim_, d.rim);
  gl::Uniform1i(uStripes_, d.stripes ? 1 : 0);
  gl::Uniform2f(uStripeOffset_, d.stripeOffset.x, d.stripeOffset.y);
  const Mesh& mesh = meshes_[static_cast<size_t>(d.mesh)];
  gl::BindVertexArray(mesh.vao);
  gl::DrawArrays(GL_TRIANGLES, 0, mesh.count);
}

}  // namespace sc::view
