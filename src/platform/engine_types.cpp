#include "platform/engine_types.h"

#include "platform/camera.h"
#include "platform/joystick.h"
#include "platform/liquid.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/trail.h"
#include "platform/ui.h"

namespace sc {

// Physics, animation and splines register in their own files.
void RegisterPhysicsTypes(Registry& r);
void RegisterAnimationTypes(Registry& r);
void RegisterSplineTypes(Registry& r);

namespace {

// A material's properties as queries read them: {"_Fill": 0.5, "_Color": [r, g, b, a],
// "pV": [x, y, z, w], "_MainTex": {"offset": [x, y]}}; null without a material.
Json MaterialJson(const Material* m, ReadContext& ctx) {
  if (!m) return nullptr;
  Json out = Json::object();
  for (const auto& [name, v] : m->floats()) out[name] = FloatJson(v);
  for (const auto& [name, v] : m->colors()) out[name] = FieldTraits<Color>::Save(v, ctx);
  for (const auto& [name, v] : m->vectors()) out[name] = FieldTraits<Vec4>::Save(v, ctx);
  for (const auto& [name, v] : m->offsets())
    out[name] = {{"offset", FieldTraits<Vec2>::Save(v, ctx)}};
  return out;
}

// What a renderer shows and shares, as read-only members beside its fields.
template <class R>
void AddMaterialMembers(TypeBuilder<R>& b) {
  b.Computed("material", [](const R& r, ReadContext& ctx) {
     return MaterialJson(r.ShownMaterial(0), ctx);
   }).Computed("sharedMaterial", [](const R& r, ReadContext& ctx) {
    return MaterialJson(r.sharedMaterial(), ctx);
  });
}

void RegisterRenderTypes(Registry& r) {
  r.Enum<MeshKind>("MeshKind", {{"cube", MeshKind::cube},
                                {"sphere", MeshKind::sphere},
                                {"cylinder", MeshKind::cylinder},
                                {"capsule", MeshKind::capsule},
                                {"plane", MeshKind::plane},
                                {"quad", MeshKind::quad}});
  auto mesh = r.Component<MeshRenderer>("MeshRenderer")
                  .Field("mesh", &MeshRenderer::mesh)
                  .Field("materials", &MeshRenderer::materials)
                  .Field("color", &MeshRenderer::color);
  AddMaterialMembers(mesh);
  auto skinned = r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                     .Field("mesh", &SkinnedMeshRenderer::mesh)
                     .Field("materials", &SkinnedMeshRenderer::materials)
                     .Field("color", &SkinnedMeshRenderer::color)
                     .Field("blendShapes", &SkinnedMeshRenderer::blendShapes)
                     .Field("weights", &SkinnedMeshRenderer::weights)
                     .Op("SetBlendShapeWeight", &SkinnedMeshRenderer::SetBlendShapeWeight);
  AddMaterialMembers(skinned);
  r.Component<ParticleEmitter>("ParticleEmitter")
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Field("rate", &ParticleEmitter::rate)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("color", &ParticleEmitter::color)
      .Computed("isPlaying",
                [](const ParticleEmitter& e, ReadContext&) { return Json(e.isPlaying()); })
      .Op("Play", &ParticleEmitter::Play)
      .Op("Stop", &ParticleEmitter::Stop);
  r.Component<LiquidRenderer>("LiquidRenderer")
      .Field("level", &LiquidRenderer::level)
      .Op("SetLevel", &LiquidRenderer::SetLevel);
  r.Component<TrailEffect>("TrailEffect").Field("time", &TrailEffect::time);
}

void RegisterUiTypes(Registry& r) {
  r.Component<TextLabel>("TextLabel")
      .Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("world", &TextLabel::world)
      .Private("enableCulling", &TextLabel::enableCulling)
      .Op("SetText", &TextLabel::SetText);
  r.Component<UiImage>("UiImage")
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("color", &UiImage::color)
      .Op("SetFillAmount", &UiImage::SetFillAmount);
  r.Component<Button>("Button").Field("onClick", &Button::onClick).Op("Click", &Button::Click);
  r.Component<Camera>("Camera")
      .OnAdded(&Camera::Added)
      .Field("main", &Camera::main)
      .Field("fieldOfView", &Camera::fieldOfView);
  r.Component<FollowCamera>("FollowCamera")
      .Field("target", &FollowCamera::target)
      .Field("height", &FollowCamera::height)
      .Field("depth", &FollowCamera::depth)
      .Field("smoothTime", &FollowCamera::smoothTime);
  r.Component<Joystick>("Joystick").Field("radius", &Joystick::radius);
  r.Component<CharacterMover>("CharacterMover")
      .Field("joystick", &CharacterMover::joystick)
      .Field("speed", &CharacterMover::speed)
      .Field("turnSpeed", &CharacterMover::turnSpeed);
}

}  // namespace

void RegisterEngineTypes(Registry& registry) {
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterAnimationTypes(registry);
  RegisterSplineTypes(registry);
}

}  // namespace sc
