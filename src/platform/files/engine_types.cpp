/*
 * Describes the engine's rendering, UI, camera and movement components to the registry: their
 * names, fields, operations and documentation. RegisterEngineTypes is the entry point and runs the
 * groups one after another on the same registry, including physics, animation and splines, which
 * are defined elsewhere. Each type is one builder chain in which Doc, Params and Raises follow the
 * member they belong to, so moving a line can attach its text to another member.
 */
#include "platform/files/engine_types.h"

#include "platform/files/registry.h"
#include "platform/motion/tween_player.h"
#include "platform/view/camera.h"
#include "platform/view/joystick.h"
#include "platform/view/liquid.h"
#include "platform/view/particles.h"
#include "platform/view/renderer.h"
#include "platform/view/trail.h"
#include "platform/view/ui.h"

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
  // Starts as an object, so a material without properties gives {} and not null. The four kinds
  // share one set of names: if a float and a colour had the same name, the colour, written later,
  // would replace the float.
  Json out = Json::object();
  for (const auto& [name, v] : m->floats()) out[name] = FloatJson(v);
  for (const auto& [name, v] : m->colors()) out[name] = FieldTraits<Color>::Save(v, ctx);
  for (const auto& [name, v] : m->vectors()) out[name] = FieldTraits<Vec4>::Save(v, ctx);
  for (const auto& [name, v] : m->offsets())
    out[name] = {{"offset", FieldTraits<Vec2>::Save(v, ctx)}};
  return out;
}

// What a renderer shows and shares, as read-only members beside its fields: material.PROP and
// sharedMaterial.PROP for the first slot, materials[k].PROP and sharedMaterials[k].PROP.
template <class R>
void AddMaterialMembers(TypeBuilder<R>& b) {
  // Works for any R with ShownMaterial, sharedMaterial and a materials list, so both renderers
  // offer the same members. MaterialProperty takes a getter and the converter to JSON;
  // MaterialSlots takes a getter by index and a function that gives the number of slots.
  b.MaterialProperty(
       "material", [](const R& r) { return r.ShownMaterial(0); }, &MaterialJson)
      .Doc(
          "What the first slot shows now: the renderer's own copy once an effect has written "
          "to it, else the shared asset; null without a material.")
      .MaterialProperty(
          "sharedMaterial", [](const R& r) { return r.sharedMaterial(); }, &MaterialJson)
      .Doc("The shared asset of the first slot, as the scene gave it; effects never change it.")
      .MaterialSlots(
          "materials",
          [](const R& r, size_t k) -> const Material* {
            return r.ShownMaterial(static_cast<int>(k));
          },
          [](const R& r) { return r.materials.size(); })
      .Doc("What slot k shows now, as material does for the first slot.")
      .MaterialSlots(
          "sharedMaterials",
          [](const R& r, size_t k) -> const Material* {
            // Reads the slot's asset directly and not through ShownMaterial, so a renderer's own
            // copy does not show here.
            return r.materials[static_cast<long long>(k)].get();
          },
          [](const R& r) { return r.materials.size(); })
      .Doc("The shared asset of slot k, as the scene gave it.");
}

// Registers what draws: meshes, particles, liquid and trails. The enum and the burst record come
// ahead of the components whose fields use them.
void RegisterRenderTypes(Registry& r) {
  // The quoted names are the spelling used outside the code, so changing one changes what a scene
  // has to write, while the enumerator behind it can be renamed freely.
  r.Enum<MeshKind>("MeshKind",
                   {{"cube", MeshKind::cube},
                    {"sphere", MeshKind::sphere},
                    {"cylinder", MeshKind::cylinder},
                    {"capsule", MeshKind::capsule},
                    {"plane", MeshKind::plane},
                    {"quad", MeshKind::quad}},
                   "The simple shape the viewer draws for a renderer; the game's models stand in "
                   "as these.");
  // The builder is kept in a variable because AddMaterialMembers takes it by non-const reference,
  // which a temporary could not bind to.
  auto mesh =
      r.Component<MeshRenderer>("MeshRenderer")
          .Describe("Draws a mesh with its materials and colour.")
          .Field("mesh", &MeshRenderer::mesh)
          .Doc("The shape drawn; cube unless the scene names another.")
          .Field("materials", &MeshRenderer::materials)
          .Doc(
              "The shared material assets, one per slot; an effect writing to a slot gets the "
              "renderer its own copy, so the asset and other renderers stay as they were.")
          .Field("color", &MeshRenderer::color)
          .Doc("The colour the viewer draws the shape in.")
          .NeedsNothing();
  AddMaterialMembers(mesh);
  // blendShapes and weights run in parallel by index, so SetBlendShapeWeight with index 1 means
  // the second name. It takes two parameters, and an event-list entry carries at most one
  // argument, so Load refuses to wire it; other code has to call it.
  auto skinned =
      r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
          .Describe("Draws a mesh whose blend shapes morph it (weights 0 to 100).")
          .Field("mesh", &SkinnedMeshRenderer::mesh)
          .Doc("The shape drawn.")
          .Field("materials", &SkinnedMeshRenderer::materials)
          .Doc("The shared material assets, one per slot, as a MeshRenderer's.")
          .Field("color", &SkinnedMeshRenderer::color)
          .Doc("The colour the viewer draws the shape in.")
          .Field("blendShapes", &SkinnedMeshRenderer::blendShapes)
          .Doc("The names of the mesh's blend shapes, in index order.")
          .Field("weights", &SkinnedMeshRenderer::weights)
          .Doc(
              "Each shape's weight, 0 (as modelled) to 100 (fully morphed); clamped at Awake, "
              "with one for every shape.")
          .Op("SetBlendShapeWeight", &SkinnedMeshRenderer::SetBlendShapeWeight)
          .Params({"index", "weight"})
          .Doc(
              "Sets shape index to weight, clamped to 0..100; an index outside the shapes is a "
              "scene fault.")
          .NeedsNothing();
  AddMaterialMembers(skinned);
  // A record is a value inside a component's field, not a component itself; the emitter's bursts
  // are made of these.
  r.Record<ParticleBurst>("ParticleBurst",
                          "Puffs an emitter gives off at once, at a set time of each round.")
      .Field("time", &ParticleBurst::time)
      .Doc("Seconds into each round of the emitter.")
      .Field("count", &ParticleBurst::count)
      .Doc("Puffs given off at once.");
  // isPlaying is a property read through a function, so it can be queried but is not a field for
  // the scene to fill; Play and Stop are the operations that change it. With the documented
  // defaults of 10 puffs per second and 1 second of life, about 10 puffs are alive at once, which
  // is the figure to hold against maxParticles.
  r.Component<ParticleEmitter>("ParticleEmitter")
      .Describe("Emits particles while it plays (Play, Stop).")
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Doc("When true the emitter starts each time it is shown, as a pooled effect expects.")
      .Field("rate", &ParticleEmitter::rate)
      .Doc("Puffs per second while playing; 10 by default.")
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Doc("Seconds a puff lives; 1 by default.")
      .Field("color", &ParticleEmitter::color)
      .Doc("The puffs' colour.")
      .Field("duration", &ParticleEmitter::duration)
      .Doc("Seconds of one round of emission.")
      .Field("loop", &ParticleEmitter::loop)
      .Doc("Goes round again after each duration; without it the emitter ends after one round.")
      .Field("bursts", &ParticleEmitter::bursts)
      .Doc("Puffs given off at once at set times of each round.")
      .Field("maxParticles", &ParticleEmitter::maxParticles)
      .Doc("Puffs alive at once at most (0 to 10000).")
      .Property("isPlaying", [](const ParticleEmitter& e) { return e.isPlaying(); })
      .Doc("True between Play and Stop while the emitter is shown; hiding it stops it.")
      .Op("Play", &ParticleEmitter::Play)
      .Doc(
          "Starts emitting; one that plays goes on, and a hidden or switched-off emitter stays "
          "still.")
      .Op("Stop", &ParticleEmitter::Stop)
      .Doc("Stops emitting.")
      .NeedsNothing();
  // The level is offered twice: as a field, for the value the scene starts with, and as an
  // operation with one parameter, the number of arguments an event-list entry can carry.
  r.Component<LiquidRenderer>("LiquidRenderer")
      .Describe("Draws a liquid that fills its container to a level from 0 to 1.")
      .Field("level", &LiquidRenderer::level)
      .Doc("How full the container is drawn, 0 empty to 1 full; clamped.")
      .Op("SetLevel", &LiquidRenderer::SetLevel)
      .Params({"level"})
      .Doc("Sets level, clamped to 0..1; a value that is not a number empties it.")
      .NeedsNothing();
  // Has no operations of its own: the trail follows the component's enabled state.
  r.Component<TrailEffect>("TrailEffect")
      .Describe("Draws a trail behind a moving tool while enabled.")
      .Field("time", &TrailEffect::time)
      .Doc("Seconds a point of the trail lives; 0.5 by default.")
      .NeedsNothing();
}

// Covers more than labels, images and buttons: the cameras, the joystick and the character that
// the joystick moves are registered here too.
void RegisterUiTypes(Registry& r) {
  r.Component<TextLabel>("TextLabel")
      .Describe("Shows a text on screen or in the world.")
      .Field("text", &TextLabel::text)
      .Doc("The text shown.")
      .Field("color", &TextLabel::color)
      .Doc("The text's colour; fades tween its alpha.")
      .Field("fontSize", &TextLabel::fontSize)
      .Doc("The size of the letters, for the viewer; 14 by default.")
      .Field("world", &TextLabel::world)
      .Doc("True for a label placed in the world rather than on the screen.")
      .Private("enableCulling", &TextLabel::enableCulling)
      .Doc("While true the label is not drawn out of the camera's view.")
      .Op("SetText", &TextLabel::SetText)
      .Params({"text"})
      .Doc("Shows text instead.")
      .NeedsNothing();
  // Follows the pattern of LiquidRenderer: a field for the starting value and a one-parameter
  // operation to change it, both documented as held within 0 to 1.
  r.Component<UiImage>("UiImage")
      .Describe("An on-screen image that fills from 0 to 1.")
      .Field("fillAmount", &UiImage::fillAmount)
      .Doc("How much of the image is drawn, 0 none to 1 all; clamped.")
      .Field("color", &UiImage::color)
      .Doc("The image's colour.")
      .Op("SetFillAmount", &UiImage::SetFillAmount)
      .Params({"amount"})
      .Doc("Sets fillAmount, clamped to 0..1; a value that is not a number reads as 0.")
      .NeedsNothing();
  // Raises is what the loop check follows: it compares this string with field names, so it must
  // match "onClick" exactly, or loops through Click go unnoticed. An onClick entry that calls
  // Click on its own button, for example, is reported as a loop from onClick through Click back to
  // onClick.
  r.Component<Button>("Button")
      .Describe("An on-screen button that raises its onClick event list when clicked.")
      .Field("onClick", &Button::onClick)
      .Doc("Raised by a press while the button is shown and enabled.")
      .Op("Click", &Button::Click)
      .Raises({"onClick"})
      .Doc("Presses the button, as the player's tap does: raises onClick when shown and enabled.")
      .NeedsNothing();
  // The one type here with an OnAdded hook, so adding a camera also runs Camera::Added. Several
  // cameras may be marked main; scene order then decides between them.
  r.Component<Camera>("Camera")
      .Describe("A camera; the main one is what the player sees.")
      .OnAdded(&Camera::Added)
      .Field("main", &Camera::main)
      .Doc(
          "Marks a main camera: the first enabled one on an active object, in scene order, is "
          "what the player sees.")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Doc("The view angle, in degrees; 60 by default.")
      .NeedsNothing();
  // An empty target is allowed, which is why the chain ends in NeedsNothing although the type has
  // a reference. With the default height and depth and a target at (0, 0, 0), the camera's place
  // is (0, 10, -10).
  r.Component<FollowCamera>("FollowCamera")
      .Describe("Keeps its camera at a height above and a depth behind its target.")
      .Field("target", &FollowCamera::target)
      .Doc("What the camera follows; empty, it stays put.")
      .Field("height", &FollowCamera::height)
      .Doc("World units above the target; 10 by default.")
      .Field("depth", &FollowCamera::depth)
      .Doc("World units behind the target, towards -z; 10 by default.")
      .Field("smoothTime", &FollowCamera::smoothTime)
      .Doc(
          "About how many seconds the camera takes to settle at its place; 0 puts it there each "
          "frame.")
      .NeedsNothing();
  // The radius is the single field. The thumb's direction is not registered, so a scene cannot
  // preset it.
  r.Component<Joystick>("Joystick")
      .Describe(
          "The on-screen joystick: the direction of the player's thumb while shown and enabled.")
      .Field("radius", &Joystick::radius)
      .Doc("The joystick's on-screen size, for the viewer; 100 by default.")
      .NeedsNothing();
  // Unlike FollowCamera's target, an empty joystick counts as a setup mistake: NeedsReference
  // names the field and says what the player would notice. At the default 720 degrees per second,
  // turning right round to face the other way (180 degrees) takes a quarter of a second.
  r.Component<CharacterMover>("CharacterMover")
      .Describe("Moves and turns its character as its joystick points.")
      .Field("joystick", &CharacterMover::joystick)
      .Doc("The stick read each frame; empty, the character stands still.")
      .Field("speed", &CharacterMover::speed)
      .Doc("World units per second at full deflection, on the ground plane; 5 by default.")
      .Field("turnSpeed", &CharacterMover::turnSpeed)
      .Doc("Degrees per second the character turns towards the stick's direction; 720 by default.")
      .NeedsReference("joystick", "the character stands still, whatever the player's thumb does");
  SetupRule stick;
  stick.type = "CharacterMover";
  stick.field = "joystick";
  stick.consequence = "the character stands still, whatever the player's thumb does";
  r.AddSetupRule(std::move(stick));
}

}  // namespace

// A new group of engine types has to be called from here to be registered. TweenPlayer brings its
// own static Register, so its members are described with its class and not in a chain here.
void RegisterEngineTypes(Registry& registry) {
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterAnimationTypes(registry);
  RegisterSplineTypes(registry);
  TweenPlayer::Register(registry);
}

}  // namespace sc
