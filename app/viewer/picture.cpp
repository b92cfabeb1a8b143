/*
 * Flattens the scene tree into plain lists that can be drawn and hit-tested without walking the
 * scene again. Make clears the picture, copies the main camera, then Visit goes depth first
 * through each root and turns enabled components into list entries. Trail points are carried from
 * one Make to the next, so one PictureMaker has to serve consecutive frames for trails to appear.
 * ButtonAt and PickObject work from the finished lists, whose object pointers still refer to the
 * scene.
 */
#include "viewer/picture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/view/camera.h"
#include "platform/view/joystick.h"
#include "platform/view/liquid.h"
#include "platform/view/material.h"
#include "platform/view/particles.h"
#include "platform/view/trail.h"
#include "platform/view/ui.h"

namespace sc::view {

namespace {

constexpr int kMaxPuffs = 48;
constexpr float kPuffSize = 0.18f;
constexpr float kTrailWidth = 0.08f;

// Slot in the high half, gen in the low one: a slot used again under another gen gets its own
// trail instead of the old points.
uint64_t Key(Handle h) {
  return (static_cast<uint64_t>(h.slot) << 32) | h.gen;
}

// A fixed scatter per puff, so the same game time always shows the same puffs.
float Scatter(int i, int salt) {
  // Unsigned arithmetic wraps on overflow, so the mixing is well defined for any index and salt.
  uint32_t x = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  // The low 16 bits map to -1..1: 0 gives -1 and 65535 gives 1.
  return static_cast<float>(x & 0xffff) / 65535.0f * 2 - 1;
}

// Only material slot 0 counts; when it is null, AddRenderer keeps the renderer's own colour.
const Material* Shown(const MeshRenderer& r) {
  return r.ShownMaterial(0);
}

// Blend-shape weights squash the primitive: fully weighted, half as tall and a quarter wider.
Vec3 Squash(const MeshRenderer& r) {
  auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r);
  if (!skinned || skinned->weights.empty()) return {1, 1, 1};
  float sum = 0;
  // Each weight is limited to 0..100 and the mean is taken over all shapes: weights 100 and 0 give
  // k = 0.5, a scale of 1.125, 0.75, 1.125.
  for (float w : skinned->weights) sum += std::clamp(w, 0.0f, 100.0f);
  float k = sum / static_cast<float>(skinned->weights.size()) / 100.0f;
  return {1 + 0.25f * k, 1 - 0.5f * k, 1 + 0.25f * k};
}

}  // namespace

void Picture::Clear() {
  camera = {};
  items.clear();
  labels.clear();
  images.clear();
  buttons.clear();
  joysticks.clear();
}

Vec3 MeshHalfSize(MeshKind mesh) {
  switch (mesh) {
    case MeshKind::cube:
    case MeshKind::sphere:
      return {0.5f, 0.5f, 0.5f};
    case MeshKind::cylinder:
    case MeshKind::capsule:
      return {0.5f, 1, 0.5f};
    case MeshKind::plane:
      // Flat shapes keep a thin 0.01 half size, so the box PickObject tests still has some depth.
      return {0.5f, 0.01f, 0.5f};
    case MeshKind::quad:
      return {0.5f, 0.5f, 0.01f};
  }
  return {0.5f, 0.5f, 0.5f};
}

void PictureMaker::Make(Scene& scene, Picture& out) {
  out.Clear();
  if (Camera* cam = Camera::Main(scene)) {
    const Transform& t = cam->gameObject().transform();
    // Without a main camera this block is skipped and the defaults restored by Clear stay, with
    // found false.
    out.camera.found = true;
    out.camera.position = t.position();
    out.camera.rotation = t.rotation();
    out.camera.fieldOfView = std::clamp(cam->fieldOfView, 5.0f, 170.0f);
  }
  double now = scene.time().time;
  for (const GameObject* root : scene.roots()) {
    // Only a root's name is tested; a deeper object called "Canvas" changes nothing. The flag and
    // the root's position pass down to the whole subtree.
    bool canvas = root->name() == "Canvas";
    Visit(*root, canvas, root->transform().position(), now, out);
  }
  // Trails of objects that are gone would otherwise stay in the map for good.
  if (now - lastPrune_ > 5 || now < lastPrune_) {
    lastPrune_ = now;
    std::erase_if(trails_, [&](const auto& entry) {
      return entry.second.empty() || now - entry.second.back().time > 5;
    });
  }
}

void PictureMaker::Visit(const GameObject& object, bool onCanvas, Vec3 canvasOrigin, double now,
                         Picture& out) {
  // Returning here hides the children too, so testing the object's own flag is enough: the walk
  // never gets below an inactive parent.
  if (!object.activeSelf()) return;
  const Transform& t = object.transform();
  Vec3 p = t.position() - canvasOrigin;
  Vec2 canvas{p.x, p.y};
  for (const auto& owned : object.components()) {
    const Component* c = owned.get();
    if (!c->enabled()) continue;
    // One component yields at most one kind of entry. Skinned renderers also match this first
    // test, and Squash picks them out again later.
    if (auto* r = dynamic_cast<const MeshRenderer*>(c)) {
      AddRenderer(object, *r, out);
    } else if (auto* label = dynamic_cast<const TextLabel*>(c)) {
      bool screen = onCanvas || !label->world;
      out.labels.push_back({&label->text, label->color, label->fontSize, screen, canvas,
                            t.position(), label->enableCulling});
    } else if (auto* image = dynamic_cast<const UiImage*>(c)) {
      out.images.push_back({image->color, std::clamp(image->fillAmount, 0.0f, 1.0f), onCanvas,
                            canvas, t.position(), t.rotation(), t.lossyScale()});
    } else if (dynamic_cast<const Button*>(c)) {
      out.buttons.push_back({&object, canvas});
    } else if (auto* stick = dynamic_cast<const Joystick*>(c)) {
      out.joysticks.push_back({canvas, std::max(stick->radius, 1.0f)});
    } else if (auto* emitter = dynamic_cast<const ParticleEmitter*>(c)) {
      if (emitter->isPlaying()) AddPuffs(object, *emitter, now, out);
    } else if (auto* trail = dynamic_cast<const TrailEffect*>(c)) {
      AddTrail(object, *trail, now, out);
    } else if (auto* liquid = dynamic_cast<const LiquidRenderer*>(c)) {
      // The liquid fills its object's shape (or a cylinder) to its level, inside any glass.
      auto* shape = object.GetComponent<MeshRenderer>();
      DrawItem d;
      d.object = &object;
      d.mesh = shape ? shape->mesh : MeshKind::cylinder;
      d.position = t.position();
      d.rotation = t.rotation();
      // Slightly smaller than the shape, so the liquid's faces do not coincide with those of the
      // glass around it.
      d.scale = Scale(t.lossyScale(), {0.9f, 0.98f, 0.9f});
      d.color = shape ? shape->color : Color{1.0f, 0.6f, 0.1f, 1};
      // The shape may be see-through glass; the liquid takes its colour but not its alpha.
      d.color.a = 1;
      d.cut = liquid->level;
      // Only the lower end needs a limit, as 1 or more already means whole: -0.2 becomes 0, while
      // 1.3 stays.
      if (d.cut < 1) d.cut = std::max(d.cut, 0.0f);
      out.items.push_back(d);
    }
  }
  // Children come after their parent's own components, and ButtonAt relies on this order to find
  // the button drawn last.
  for (const Transform* child : t.children()) {
    Visit(child->gameObject(), onCanvas, canvasOrigin, now, out);
  }
}

void PictureMaker::AddRenderer(const GameObject& object, const MeshRenderer& r,
                               Picture& out) const {
  const Transform& t = object.transform();
  DrawItem d;
  d.object = &object;
  d.mesh = r.mesh;
  d.position = t.position();
  d.rotation = t.rotation();
  d.scale = Scale(t.lossyScale(), Squash(r));
  d.color = r.color;
  if (const Material* m = Shown(r)) {
    // The material's colour replaces the renderer's only when it has this property.
    if (m->HasProperty("_Color")) d.color = m->color();
    if (m->HasProperty("_Fill")) {
      d.cut = std::clamp(m->GetFloat("_Fill"), 0.0f, 1.0f);
      d.cutFromTop = m->HasProperty("_Invertmask") && m->GetFloat("_Invertmask") > 0.5f;
      // Inverted, a fill of 0.3 gives a cut of 0.7 shown from there up, which is the top 30
      // percent.
      if (d.cutFromTop) d.cut = 1 - d.cut;
      // A full dissolve shows the whole piece, so it sorts with the solid ones.
      if (d.cut >= 0.999f && !d.cutFromTop) d.cut = 1;
    }
    if (m->HasProperty("_Enablerimlight") && m->GetFloat("_Enablerimlight") > 0.5f) {
      d.rim = m->HasProperty("_Rimlightscale") ? std::max(m->GetFloat("_Rimlightscale"), 0.0f) : 1;
      // A rim of 0 means no rim light, so an enabled one with a zero or negative scale falls back
      // to 1.
      if (d.rim == 0) d.rim = 1;
    }
    if (!m->offsets().empty()) {
      d.stripes = true;
      // Only the first offset in the container drives the stripes.
      d.stripeOffset = m->offsets().begin()->second;
    }
  }
  d.color.a = std::clamp(d.color.a, 0.0f, 1.0f);
  if (d.color.a <= 0.001f) return;  // fully faded: nothing to see
  out.items.push_back(d);
}

void PictureMaker::AddPuffs(const GameObject& object, const ParticleEmitter& e, double now,
                            Picture& out) {
  // Puffs are worked out anew from the emitter's playing time, so puffs_ holds nothing that must
  // survive the call.
  LivePuffs(e, now - e.playingSince(), kMaxPuffs, puffs_);
  Vec3 origin = object.transform().position();
  for (const Puff& puff : puffs_) {
    int i = static_cast<int>(puff.index);
    float age = puff.age;
    Vec3 drift{Scatter(i, 1), 1.2f + 0.5f * Scatter(i, 2), Scatter(i, 3)};
    DrawItem d;
    d.mesh = MeshKind::sphere;
    d.position = origin + drift * (age * 1.2f);
    // Puffs shrink and fade as they rise: size 0.216 at age 0, and 0.09 with zero alpha at age 1.
    float size = kPuffSize * (1.2f - 0.7f * age);
    d.scale = {size, size, size};
    d.color = e.color;
    d.color.a = std::clamp(e.color.a * (1 - age), 0.0f, 1.0f);
    out.items.push_back(d);
  }
}

void PictureMaker::AddTrail(const GameObject& object, const TrailEffect& t, double now,
                            Picture& out) {
  std::vector<TrailPoint>& points = trails_[Key(t.handle())];
  Vec3 here = object.transform().position();
  // A point is added only after a move of more than 0.02 units, so a resting object does not pile
  // up points. A clock that went back also gets here, to drop the points of the earlier run.
  if (points.empty() || Distance(points.back().at, here) > 0.02f || now < points.back().time) {
    if (!points.empty() && now < points.back().time) points.clear();  // a new run
    points.push_back({here, now});
  }
  // The lower limit keeps the division by life below from dividing by zero.
  double life = std::max(0.01f, t.time);
  std::erase_if(points, [&](const TrailPoint& p) { return now - p.time > life; });
  for (size_t i = 1; i < points.size(); ++i) {
    Vec3 a = points[i - 1].at, b = points[i].at;
    float length = Distance(a, b);
    // Two points this close give LookRotation no usable direction.
    if (length < 1e-4f) continue;
    // Fade follows the segment's newer end: halfway through its life the alpha is 0.6 * 0.5 = 0.3.
    float fade = 1 - static_cast<float>((now - points[i].time) / life);
    DrawItem d;
    d.mesh = MeshKind::cube;
    d.position = (a + b) * 0.5f;
    d.rotation = LookRotation(b - a);
    d.scale = {kTrailWidth, kTrailWidth, length};
    d.color = {1, 1, 1, std::clamp(0.6f * fade, 0.0f, 1.0f)};
    out.items.push_back(d);
  }
}

bool Culled(const LabelItem& label, const Mat4& viewProjection) {
  return label.culling && !label.onScreen && !InView(viewProjection, label.world);
}

float CanvasScale(Viewport vp) {
  return vp.height / kCanvasHeight;
}

Vec2 CanvasToPixel(Vec2 canvas, Viewport vp) {
  // Canvas y points up and pixel y down, hence the minus. In a 1080 x 1920 window k is 2, so
  // canvas (100, 200) lands on pixel (740, 560).
  float k = CanvasScale(vp);
  return {vp.width * 0.5f + canvas.x * k, vp.height * 0.5f - canvas.y * k};
}

const GameObject* ButtonAt(const Picture& picture, Viewport vp, float px, float py) {
  float k = CanvasScale(vp);
  for (auto it = picture.buttons.rbegin(); it != picture.buttons.rend(); ++it) {
    Vec2 c = CanvasToPixel(it->canvas, vp);
    // The edges count as inside. With k = 2 the face reaches 150 pixels to each side and 64 up and
    // down.
    if (std::fabs(px - c.x) <= kButtonWidth * 0.5f * k &&
        std::fabs(py - c.y) <= kButtonHeight * 0.5f * k) {
      return it->object;
    }
  }
  return nullptr;
}

const GameObject* PickObject(const Picture& picture, Viewport vp, float px, float py) {
  const CameraView& cam = picture.camera;
  Ray ray = RayThroughPixel(cam.position, cam.rotation, cam.fieldOfView, vp, px, py);
  const GameObject* best = nullptr;
  float bestT = 1e30f;
  for (const DrawItem& d : picture.items) {
    if (!d.object) continue;
    // The test uses the item's rotated box, not its true surface, so a click just past a sphere's
    // outline can still hit it. A cut does not shrink the box either.
    auto hit = HitBox(ray, d.position, d.rotation, d.scale, {}, MeshHalfSize(d.mesh));
    if (hit && *hit < bestT) {
      bestT = *hit;
      best = d.object;
    }
  }
  return best;
}

}  // namespace sc::view
