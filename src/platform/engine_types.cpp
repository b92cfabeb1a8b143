/*
 * Fills a registry with the engine's built-in types, pairing each text name with a C++ member,
 * method or enumerator. RegisterEngineTypes is the way in: it runs the rendering and interface
 * groups defined here, then the physics, animation and spline groups, then the tween player's own
 * registration. Renderers also get computed members that turn their materials into JSON whenever
 * they are read.
 */
#include "platform/engine_types.h"

#include "platform/camera.h"
#include "platform/joystick.h"
#include "platform/liquid.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/trail.h"
#include "platform/tween_player.h"
#include "platform/ui.h"

namespace sc {

// Physics, animation and splines register in their own files.
void RegisterPhysicsTypes(Registry& r);
// These declarations must stay outside the unnamed namespace below: inside it they would have
// internal linkage and no longer bind to definitions in other source files.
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
  // All four groups share one flat object and offsets are written last, so a name that is also a
  // float, colour or vector ends up holding only its offset object.
  for (const auto& [name, v] : m->offsets())
    out[name] = {{"offset", FieldTraits<Vec2>::Save(v, ctx)}};
  return out;
}

// What a renderer shows and shares, as read-only members beside its fields.
template <class R>
void AddMaterialMembers(TypeBuilder<R>& b) {
  // Works for a renderer type R that offers ShownMaterial and sharedMaterial, both giving a
  // material pointer that may be null. Only ShownMaterial(0) is asked for, so a renderer with
  // several materials still reports a single one here. The values are built at each read, not
  // stored.
  b.Computed("material", [](const R& r, ReadContext& ctx) {
     return MaterialJson(r.ShownMaterial(0), ctx);
   }).Computed("sharedMaterial", [](const R& r, ReadContext& ctx) {
    return MaterialJson(r.sharedMaterial(), ctx);
  });
}

// The strings here are looked up at run time; DelayedCalls, for one, finds an operation by such a
// name. Renaming one compiles cleanly but breaks whatever still uses the old text.
void RegisterRenderTypes(Registry& r) {
  // The pairs are written by hand, so a new MeshKind enumerator needs its own entry here to get a
  // name.
  r.Enum<MeshKind>("MeshKind", {{"cube", MeshKind::cube},
                                {"sphere", MeshKind::sphere},
                                {"cylinder", MeshKind::cylinder},
                                {"capsule", MeshKind::capsule},
                                {"plane", MeshKind::plane},
                                {"quad", MeshKind::quad}});
  // The builder is held in a variable because AddMaterialMembers takes it by non-const reference
  // and deduces the renderer type from it.
  auto mesh = r.Component<MeshRenderer>("MeshRenderer")
                  .Describe("Draws a mesh with its materials and colour.")
                  .Field("mesh", &MeshRenderer::mesh)
                  .Field("materials", &MeshRenderer::materials)
                  .Field("color", &MeshRenderer::color);
  AddMaterialMembers(mesh);
  // Params names the arguments of the Op just before it, in the method's order: index first, then
  // weight. Another Op put between the two would take over these names.
  auto skinned = r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                     .Describe("Draws a mesh whose blend shapes morph it (weights 0 to 100).")
                     .Field("mesh", &SkinnedMeshRenderer::mesh)
                     .Field("materials", &SkinnedMeshRenderer::materials)
                     .Field("color", &SkinnedMeshRenderer::color)
                     .Field("blendShapes", &SkinnedMeshRenderer::blendShapes)
                     .Field("weights", &SkinnedMeshRenderer::weights)
                     .Op("SetBlendShapeWeight", &SkinnedMeshRenderer::SetBlendShapeWeight)
                     .Params({"index", "weight"});
  AddMaterialMembers(skinned);
  r.Record<ParticleBurst>("ParticleBurst")
      // Seconds into each round of the emitter.
      .Field("time", &ParticleBurst::time)
      // Puffs given off at once.
      .Field("count", &ParticleBurst::count);
  // isPlaying is computed from the emitter's getter, so it is offered for reading only, while Play
  // and Stop are the operations that act on the emission.
  r.Component<ParticleEmitter>("ParticleEmitter")
      .Describe("Emits particles while it plays (Play, Stop).")
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Field("rate", &ParticleEmitter::rate)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("color", &ParticleEmitter::color)
      // Seconds of one round of emission.
      .Field("duration", &ParticleEmitter::duration)
      // Goes round again after each duration; without it the emitter ends.
      .Field("loop", &ParticleEmitter::loop)
      // Puffs given off at once at set times of each round.
      .Field("bursts", &ParticleEmitter::bursts)
      // Puffs alive at once at most (0 to 10000).
      .Field("maxParticles", &ParticleEmitter::maxParticles)
      .Computed("isPlaying",
                [](const ParticleEmitter& e, ReadContext&) { return Json(e.isPlaying()); })
      .Op("Play", &ParticleEmitter::Play)
      .Op("Stop", &ParticleEmitter::Stop);
  // The level can be reached as a field, through the member pointer, or through SetLevel, which
  // runs the method. Since SetLevel takes an argument, DelayedCalls can't run it: it reports a
  // fault for any operation whose arity isn't 0.
  r.Component<LiquidRenderer>("LiquidRenderer")
      .Describe("Draws a liquid that fills its container to a level from 0 to 1.")
      .Field("level", &LiquidRenderer::level)
      .Op("SetLevel", &LiquidRenderer::SetLevel)
      .Params({"level"});
  r.Component<TrailEffect>("TrailEffect")
      .Describe("Draws a trail behind a moving tool while enabled.")
      .Field("time", &TrailEffect::time);
}

void RegisterUiTypes(Registry& r) {
  // enableCulling is registered through Private, unlike its neighbours, yet its member pointer is
  // taken here too, so the C++ member must stay accessible to this code.
  r.Component<TextLabel>("TextLabel")
      .Describe("Shows a text on screen or in the world.")
      .Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("world", &TextLabel::world)
      .Private("enableCulling", &TextLabel::enableCulling)
      .Op("SetText", &TextLabel::SetText)
      .Params({"text"});
  r.Component<UiImage>("UiImage")
      .Describe("An on-screen image that fills from 0 to 1.")
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("color", &UiImage::color)
      .Op("SetFillAmount", &UiImage::SetFillAmount)
      .Params({"amount"});
  // Raises belongs to Click and repeats the field's name as text. The compiler doesn't tie the two
  // strings together, so change them together.
  r.Component<Button>("Button")
      .Describe("An on-screen button that raises its onClick event list when clicked.")
      .Field("onClick", &Button::onClick)
      .Op("Click", &Button::Click)
      .Raises({"onClick"});
  // The only type registered in this file with an OnAdded hook; Camera::Added is handed over as a
  // method pointer, so a change to its signature must still suit OnAdded.
  r.Component<Camera>("Camera")
      .Describe("A camera; the main one is what the player sees.")
      .OnAdded(&Camera::Added)
      .Field("main", &Camera::main)
      .Field("fieldOfView", &Camera::fieldOfView);
  r.Component<FollowCamera>("FollowCamera")
      .Describe("Keeps its camera at a height above and a depth behind its target.")
      .Field("target", &FollowCamera::target)
      .Field("height", &FollowCamera::height)
      .Field("depth", &FollowCamera::depth)
      .Field("smoothTime", &FollowCamera::smoothTime);
  r.Component<Joystick>("Joystick")
      .Describe(
          "The on-screen joystick: the direction of the player's thumb while shown and enabled.")
      .Field("radius", &Joystick::radius);
  r.Component<CharacterMover>("CharacterMover")
      .Describe("Moves and turns its character as its joystick points.")
      .Field("joystick", &CharacterMover::joystick)
      .Field("speed", &CharacterMover::speed)
      .Field("turnSpeed", &CharacterMover::turnSpeed);
}

}  // namespace

// No state is kept here between calls, so each Registry to be used needs its own call.
void RegisterEngineTypes(Registry& registry) {
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterAnimationTypes(registry);
  RegisterSplineTypes(registry);
  // The tween player registers through its own static function, so changes to what it exposes
  // belong there and not in the groups above.
  TweenPlayer::Register(registry);
}

}  // namespace sc
