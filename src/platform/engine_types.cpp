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

void RegisterRenderTypes(Registry& r) {
  r.Enum<MeshKind>("MeshKind", {{"cube", MeshKind::cube}, {"sphere", MeshKind::sphere},
                                {"cylinder", MeshKind::cylinder}, {"capsule", MeshKind::capsule},
                                {"plane", MeshKind::plane}, {"quad", MeshKind::quad}});
  r.Component<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("materials", &MeshRenderer::materials)
      .Field("color", &MeshRenderer::color);
  r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("mesh", &SkinnedMeshRenderer::mesh)
      .Field("materials", &SkinnedMeshRenderer::materials)
      .Field("color", &SkinnedMeshRenderer::color)
      .Field("blendShapes", &SkinnedMeshRenderer::blendShapes)
      .Field("weights", &SkinnedMeshRenderer::weights)
      .Op("SetBlendShapeWeight", &SkinnedMeshRenderer::SetBlendShapeWeight);
  r.Component<ParticleEmitter>("ParticleEmitter")
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Field("rate", &ParticleEmitter::rate)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("color", &ParticleEmitter::color)
      .Op("Play", &ParticleEmitter::Play)
      .Op("Stop", &ParticleEmitter::Stop);
  r.Component<LiquidRenderer>("LiquidRenderer").Field("level", &LiquidRenderer::level);
  r.Component<TrailEffect>("TrailEffect").Field("time", &TrailEffect::time);
}

void RegisterUiTypes(Registry& r) {
  r.Component<TextLabel>("TextLabel")
      .Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("world", &TextLabel::world)
      .Op("SetText", &TextLabel::SetText);
  r.Component<UiImage>("UiImage")
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("color", &UiImage::color)
      .Op("SetFillAmount", &UiImage::SetFillAmount);
  r.Component<Button>("Button").Field("onClick", &Button::onClick).Op("Click", &Button::Click);
  r.Component<Camera>("Camera").Field("main", &Camera::main).Field("fieldOfView", &Camera::fieldOfView);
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
