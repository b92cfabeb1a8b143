#pragma once
// What one frame of the viewer shows, read from the scene without touching it: the main
// camera, every shown renderer as a primitive with its world transform and colour, the puffs of
// playing emitters, trails, world and screen text, fill images, buttons and the joystick.
// Nothing here draws; the window turns a Picture into pixels.
//
// Screen UI: an element whose root object is named "Canvas" (and any TextLabel with `world`
// false) sits on the screen. Its position relative to that root is in canvas units: a 540 x
// 960 portrait canvas, origin at its centre, y up; the window scales it to its height. Every
// other label and image is placed in the world at its object. The canvas is as tall as the
// window; its width follows the window's shape.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/ref.h"
#include "platform/view/particle_puffs.h"
#include "platform/view/renderer.h"
#include "platform/view/renderer.h"
#include "viewer/view_math.h"

namespace sc {
class Scene;
class GameObject;
class ParticleEmitter;
class TrailEffect;
}  // namespace sc

namespace sc::view {

inline constexpr float kCanvasWidth = 540, kCanvasHeight = 960;

struct CameraView {
  bool found = false;  // false: no main camera; the window uses a default overview
  Vec3 position{0, 10, -10};
  Quat rotation = Euler({45, 0, 0});
  float fieldOfView = 60;
};

struct DrawItem {
  const GameObject* object = nullptr;  // for picking; null for puffs and trails
  MeshKind mesh = MeshKind::cube;
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  Color color;
  // Shown up to this fraction of the mesh's own height (a dissolve's "_Fill", a liquid's
  // level); 1 or more shows it whole. `cutFromTop` shows the part above instead.
  float cut = 1;
  bool cutFromTop = false;
  float rim = 0;  // rim light strength, 0 for none
  bool stripes = false;
  Vec2 stripeOffset;  // a texture offset, drawn as moving stripes
  bool transparent() const { return color.a < 0.999f || cut < 1; }
};

struct LabelItem {
  const std::string* text = nullptr;  // the label's own text, valid until the scene moves on
  Color color;
  float fontSize = 14;  // canvas units on the screen; in the world, 25 is one unit tall
  bool onScreen = false;
  Vec2 canvas;           // on the screen
  Vec3 world;            // in the world
  bool culling = false;  // the label's enableCulling: not drawn while out of view
};

// A world label that culls and whose place is outside the camera's view is skipped, whole.
bool Culled(const LabelItem& label, const Mat4& viewProjection);

struct ImageItem {
  Color color;
  float fill = 1;
  bool onScreen = false;
  Vec2 canvas;
  Vec3 position;  // in the world: a flat square on its object's ground plane
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

struct ButtonItem {
  const GameObject* object = nullptr;
  Vec2 canvas;
};

struct JoystickItem {
  Vec2 canvas;
  float radius = 100;  // canvas units
};

struct Picture {
  CameraView camera;
  std::vector<DrawItem> items;
  std::vector<LabelItem> labels;
  std::vector<ImageItem> images;
  std::vector<ButtonItem> buttons;
  std::vector<JoystickItem> joysticks;
  void Clear();
};

// Sizes of the primitives in their own space: all one unit across; cylinder and capsule two
// units tall; plane and quad flat (plane on the ground, quad facing -z).
Vec3 MeshHalfSize(MeshKind mesh);

// The screen canvas in window pixels: canvas units scale with the window's height and the
// canvas's centre sits at the window's centre.
float CanvasScale(Viewport vp);
Vec2 CanvasToPixel(Vec2 canvas, Viewport vp);
// A button's face, in canvas units (the scene gives buttons a place, not a size).
inline constexpr float kButtonWidth = 150, kButtonHeight = 64;
// The shown button under pixel (px, py), last drawn first; null when there is none.
const GameObject* ButtonAt(const Picture& picture, Viewport vp, float px, float py);

// Builds pictures; keeps the trails' recent points between frames.
class PictureMaker {
 public:
  // Reads the scene as it is now; `out` is cleared first (its storage kept).
  void Make(Scene& scene, Picture& out);

 private:
  struct TrailPoint {
    Vec3 at;
    double time;
  };
  void Visit(const GameObject& object, bool onCanvas, Vec3 canvasOrigin, double now, Picture& out);
  void AddRenderer(const GameObject& object, const MeshRenderer& r, Picture& out) const;
  void AddPuffs(const GameObject& object, const ParticleEmitter& e, double now, Picture& out);
  void AddTrail(const GameObject& object, const TrailEffect& t, double now, Picture& out);

  std::unordered_map<uint64_t, std::vector<TrailPoint>> trails_;
  std::vector<Puff> puffs_;  // scratch: one emitter's live puffs
  double lastPrune_ = 0;
};

// The object under pixel (px, py): the nearest shown renderer the ray from the camera hits.
const GameObject* PickObject(const Picture& picture, Viewport vp, float px, float py);

}  // namespace sc::view
