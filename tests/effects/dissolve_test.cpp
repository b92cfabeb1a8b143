// Dissolve pieces: "_Fill" over time, the inverted mask, which renderers are driven, and the
// per-renderer material instances that keep pieces of one asset apart.
#include <gtest/gtest.h>

#include <string>

#include "effects/dissolve_control.h"
#include "effects/pingpong_dissolve.h"
#include "effects/pingpong_dissolve_custom.h"
#include "platform/motion/tween.h"
#include "platform/view/renderer.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// The tests call a dissolve component's methods, let the world's frames run its tween, and read
// back what the renderer shows. All of them start from one shared material asset whose "_Fill" is
// -7, a value no fade here produces, so -7 on a renderer means that nothing was written to it, and
// -7 on the asset means that writes went to instances. Components get one frame to start before
// they are used, except where the state before the start is itself the subject. The frame time is
// a power of two, so whole and half seconds are exact numbers of frames.
constexpr double kDt = 1.0 / 64;

// A world with one dissolve material asset that every renderer starts from.
struct DissolveRig {
  DissolveRig() : asset(&world.scene->CreateMaterial("Dissolve")) {
    asset->SetFloat("_Fill", -7);
    asset->SetFloat("_Invertmask", 0);
  }
  template <class R>
  R& Renderer(GameObject& on) {
    // Each renderer gets a single material in slot 0, the slot that Fill, Mask and the HasInstance
    // checks look at.
    R& r = world.Add<R>(on);
    r.materials = {Ref<Material>(*asset)};
    return r;
  }
  // A PingpongDissolve driving its object's own plain renderer.
  struct PlainPiece {
    GameObject& object;
    MeshRenderer& renderer;
    PingpongDissolve& dissolve;
  };
  // The struct holds references, so tests can unpack it with structured bindings and still work on
  // the world's own objects.
  PlainPiece Plain(const std::string& name = "Piece") {
    GameObject& o = world.Object(name);
    auto& r = Renderer<MeshRenderer>(o);
    auto& d = world.Add<PingpongDissolve>(o);
    d.mesh = Ref<MeshRenderer>(r);
    return {o, r, d};
  }
  // ShownMaterial gives the renderer's instance if it has one and otherwise the asset. Reading
  // through it makes no instance, which the HasInstance checks rely on.
  static float Fill(const MeshRenderer& r) { return r.ShownMaterial(0)->GetFloat("_Fill"); }
  static float Mask(const MeshRenderer& r) { return r.ShownMaterial(0)->GetFloat("_Invertmask"); }

  // Must stay declared before asset: members are built in this order, and asset's initializer
  // creates the material in world's scene.
  TestWorld world;
  Material* asset;
};

// googletest makes a new fixture object for each test, so no world or asset is shared between
// tests. Test bodies belong to classes derived from this one, so they can pass *this on as a
// DissolveRig.
class Dissolve : public ::testing::Test, protected DissolveRig {};

TEST_F(Dissolve, SetValueFillsLinearlyFromFromValueToMaxOverTime) {
  auto [piece, renderer, dissolve] = Plain();
  dissolve.fromValue = 0.2f;
  dissolve.maxValue = 1;
  dissolve.time = 2;
  world.Step(1, kDt);
  dissolve.SetValue();
  world.RunFor(0.5, kDt);
  // fromValue is the running value as well as the start: 0.2 + (1 - 0.2) × 0.5 / 2 = 0.4.
  EXPECT_NEAR(dissolve.fromValue, 0.4f, 1e-5f);  // a quarter of the way: linear
  EXPECT_NEAR(Fill(renderer), 0.4f, 1e-5f);
  world.RunFor(1.5, kDt);
  EXPECT_NEAR(Fill(renderer), 1.0f, 1e-5f);
  world.RunFor(1, kDt);
  EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
  EXPECT_EQ(asset->GetFloat("_Fill"), -7);
}

// Already at maxValue, a fill-in still runs its whole time, writing "_Fill" every frame.
TEST_F(Dissolve, SetValueAtMaxStillWritesEveryFrameForItsTime) {
  auto [piece, renderer, dissolve] = Plain();
  dissolve.fromValue = 1;
  dissolve.maxValue = 1;
  dissolve.time = 1;
  world.Step(1, kDt);
  dissolve.SetValue();
  world.RunFor(0.5, kDt);
  // A marker value put in from outside; it can only vanish if the tween writes again, even though
  // its own value has not changed.
  renderer.material()->SetFloat("_Fill", -3);
  world.Step(1, kDt);
  EXPECT_EQ(Fill(renderer), 1);  // written over again
  // In all 32 + 1 + 32 = 65 frames have run, one more than the 64 the tween needs.
  world.RunFor(0.5, kDt);
  EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
  renderer.material()->SetFloat("_Fill", -3);
  world.Step(1, kDt);
  EXPECT_EQ(Fill(renderer), -3);  // done: nothing writes any more
}

// The fade-out always takes 2 s, whatever `time` says.
TEST_F(Dissolve, SetValueToZeroFadesToMinInTwoSeconds) {
  auto [piece, renderer, dissolve] = Plain();
  dissolve.fromValue = 1;
  dissolve.minValue = -1;
  dissolve.time = 10;
  world.Step(1, kDt);
  dissolve.SetValueToZero();
  world.RunFor(1, kDt);
  // Going from 1 to -1 in 2 s, the halfway value is 0. Had `time` = 10 been used, one second would
  // give 0.8.
  EXPECT_NEAR(Fill(renderer), 0.0f, 1e-5f);
  world.RunFor(1, kDt);
  EXPECT_NEAR(Fill(renderer), -1.0f, 1e-5f);
  EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
}

TEST_F(Dissolve, ResetMeHidesAtOnceAndFinishesFadingWhileHidden) {
  auto [piece, renderer, dissolve] = Plain();
  piece.transform().SetLocalPosition({1, 2, 3});
  dissolve.fromValue = 1;
  dissolve.minValue = 0;
  world.Step(1, kDt);  // start: the place is taken
  piece.transform().SetLocalPosition({9, 9, 9});
  dissolve.ResetMe();
  EXPECT_FALSE(piece.activeSelf());
  EXPECT_EQ(piece.transform().localPosition(), (Vec3{1, 2, 3}));
  // The tween is run by the scene and not by the hidden piece, so the fade from 1 to 0 reaches its
  // end while the object is inactive.
  world.RunFor(2, kDt);
  EXPECT_NEAR(Fill(renderer), 0.0f, 1e-5f);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(Dissolve, PiecesSharingAnAssetDissolveOnTheirOwn) {
  auto [a, ra, da] = Plain("A");
  auto [b, rb, db] = Plain("B");
  // Different maximum values make it visible if one piece's fade reaches the other's material.
  da.maxValue = 1;
  db.maxValue = 0.5f;
  da.time = 1;
  db.time = 1;
  world.Step(1, kDt);
  da.SetValue();
  world.RunFor(1, kDt);
  EXPECT_NEAR(Fill(ra), 1.0f, 1e-5f);
  EXPECT_EQ(Fill(rb), -7);  // still the asset: b was never written
  EXPECT_FALSE(rb.HasInstance(0));
  db.SetValue();
  world.RunFor(1, kDt);
  EXPECT_NEAR(Fill(rb), 0.5f, 1e-5f);
  EXPECT_NEAR(Fill(ra), 1.0f, 1e-5f);
  EXPECT_NE(ra.ShownMaterial(0), rb.ShownMaterial(0));
  EXPECT_EQ(asset->GetFloat("_Fill"), -7);
}

TEST_F(Dissolve, WithoutARendererTheValueStillAnimates) {
  // `mesh` is left unset here; the tween then has only fromValue to move, and that must not count
  // as a fault.
  auto& dissolve = world.AddTo<PingpongDissolve>("Bare");
  dissolve.maxValue = 1;
  dissolve.time = 1;
  world.Step(1, kDt);
  dissolve.SetValue();
  world.RunFor(1, kDt);
  EXPECT_NEAR(dissolve.fromValue, 1.0f, 1e-5f);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

// Editor set-up points `mesh` at the object's own plain mesh renderer, never a skinned one.
TEST_F(Dissolve, ValidateFindsTheObjectsOwnMeshRenderer) {
  GameObject& piece = world.Object("Piece");
  // The skinned renderer is added first, so a search that takes the first renderer of whatever
  // kind would pick the wrong one.
  Renderer<SkinnedMeshRenderer>(piece);
  auto& plain = Renderer<MeshRenderer>(piece);
  auto& dissolve = world.Add<PingpongDissolve>(piece);
  // OnValidate does nothing until the _validate flag is set, so the first call leaves `mesh`
  // empty.
  dissolve.OnValidate();
  EXPECT_EQ(dissolve.mesh.get(), nullptr);
  dissolve._validate = true;
  dissolve.OnValidate();
  EXPECT_EQ(dissolve.mesh.get(), &plain);
}

// ---- PingpongDissolveCustom

struct CustomPiece {
  // Builds an object with two skinned parts as children and, if single is true, a plain renderer
  // of its own as well. The components belong to the rig's world; only pointers are kept here.
  CustomPiece(DissolveRig& rig, bool single) {
    GameObject& o = rig.world.Object("Piece");
    skinned = {&rig.Renderer<SkinnedMeshRenderer>(rig.world.Object("Part", &o)),
               &rig.Renderer<SkinnedMeshRenderer>(rig.world.Object("Part", &o))};
    dissolve = &rig.world.Add<PingpongDissolveCustom>(o);
    for (auto* s : skinned) dissolve->mesh.push_back(Ref<SkinnedMeshRenderer>(*s));
    if (single) {
      plain = &rig.Renderer<MeshRenderer>(o);
      dissolve->meshrend = Ref<MeshRenderer>(*plain);
    }
    dissolve->minValue = -1;
    dissolve->maxValue = 1;
    dissolve->time = 2;
  }
  PingpongDissolveCustom* dissolve = nullptr;
  std::vector<SkinnedMeshRenderer*> skinned;
  MeshRenderer* plain = nullptr;
};

TEST_F(Dissolve, CustomDrivesItsSingleRendererOrElseEverySkinnedOne) {
  CustomPiece withSingle(*this, true);
  CustomPiece skinnedOnly(*this, false);
  world.Step(1, kDt);
  withSingle.dissolve->SetValue();
  skinnedOnly.dissolve->SetValue();
  world.RunFor(1, kDt);
  // Halfway through the 2 s, the value has gone from 0 to 0.5 on its way to 1.
  EXPECT_NEAR(Fill(*withSingle.plain), 0.5f, 1e-5f);
  for (auto* s : withSingle.skinned) EXPECT_FALSE(s->HasInstance(0));
  for (auto* s : skinnedOnly.skinned) EXPECT_NEAR(Fill(*s), 0.5f, 1e-5f);

  // Once the single renderer is gone, the skinned ones are driven.
  world.scene->Destroy(*withSingle.plain);
  world.Step(1, kDt);
  // The fill already under way is not restarted. Its targets are chosen again at each write, so
  // the skinned parts take over from the running value and end at 1.
  world.RunFor(1, kDt);
  for (auto* s : withSingle.skinned) EXPECT_NEAR(Fill(*s), 1.0f, 1e-5f);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(Dissolve, CustomDissolveAwayInvertsTheMaskForGood) {
  CustomPiece piece(*this, true);
  piece.dissolve->fromValue = 0.25f;
  world.Step(1, kDt);
  piece.dissolve->SetValueToZeroCustom();
  // Both values are checked before a frame runs: the mask is flipped and the fill set to minValue
  // within the call. From there the fill climbs from -1 to 1, passing 0 after one second.
  EXPECT_EQ(Mask(*piece.plain), 1);
  EXPECT_EQ(Fill(*piece.plain), -1);
  world.RunFor(1, kDt);
  EXPECT_NEAR(Fill(*piece.plain), 0.0f, 1e-5f);
  world.RunFor(1, kDt);
  EXPECT_NEAR(Fill(*piece.plain), 1.0f, 1e-5f);
  EXPECT_EQ(piece.dissolve->fromValue, 0.25f);

  // An ordinary fill-in afterwards does not set the mask back to 0.
  piece.dissolve->SetValue();
  world.RunFor(2, kDt);
  EXPECT_EQ(Mask(*piece.plain), 1);
  EXPECT_EQ(asset->GetFloat("_Invertmask"), 0);
}

TEST_F(Dissolve, CustomDissolveAwayNeedsItsSingleRenderer) {
  CustomPiece piece(*this, false);
  world.Step(1, kDt);
  piece.dissolve->SetValueToZeroCustom();
  world.RunFor(2, kDt);
  // Without the single renderer the call has no effect: no tween is left, and the skinned parts
  // never got instances of their own.
  EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
  for (auto* s : piece.skinned) EXPECT_FALSE(s->HasInstance(0));
}

// The fade-out starts from 1 whatever the piece holds, and leaves fromValue alone.
TEST_F(Dissolve, CustomFadeOutAlwaysStartsFromOne) {
  CustomPiece piece(*this, false);
  piece.dissolve->fromValue = -0.5f;
  world.Step(1, kDt);
  piece.dissolve->SetValueToZero();
  world.Step(1, kDt);
  // The tween already advances in the first frame: 1 - 2 × (1/64) / 2 = 0.984375. A start from
  // fromValue would be below -0.5.
  float first = 1 + (-1 - 1) * static_cast<float>(kDt / 2);
  for (auto* s : piece.skinned) EXPECT_NEAR(Fill(*s), first, 1e-5f);
  world.RunFor(1, kDt);
  // The single frame and the 64 of this second make 65, and the fill drops by 1/64 in each, so it
  // stands at 1 - 65/64 = -0.015625.
  for (auto* s : piece.skinned) EXPECT_NEAR(Fill(*s), static_cast<float>(1 - 65 * kDt), 1e-4f);
  world.RunFor(1, kDt);
  for (auto* s : piece.skinned) EXPECT_NEAR(Fill(*s), -1.0f, 1e-5f);
  EXPECT_EQ(piece.dissolve->fromValue, -0.5f);
}

// ---- DissolveControl

TEST_F(Dissolve, ControlMapsAFractionOntoTheRangeOnceStarted) {
  GameObject& printer = world.Object("Printer");
  auto& renderer = Renderer<MeshRenderer>(printer);
  auto& control = world.Add<DissolveControl>(printer);
  control._meshRenderer = Ref<MeshRenderer>(renderer);
  control.minValue = -2;
  control.maxValue = 2;
  // The range, maxValue - minValue, is worked out at start. Until then a full fraction gives -2 +
  // 1 × 0 = -2.
  control.setFill(1);  // before start the range is still 0
  EXPECT_EQ(Fill(renderer), -2);
  world.Step(1, kDt);
  struct Case {
    float fraction, fill;
  };
  // With the range at 4 the fill is -2 + fraction × 4, so 0.25 gives -1. Fractions are not
  // clamped: 1.5 goes past maxValue to 4.
  for (Case c : {Case{0, -2}, Case{0.25f, -1}, Case{1, 2}, Case{1.5f, 4}}) {
    control.setFill(c.fraction);
    EXPECT_FLOAT_EQ(Fill(renderer), c.fill) << c.fraction;
  }
  control.setReverseFill();
  EXPECT_EQ(Fill(renderer), -2);
  EXPECT_EQ(asset->GetFloat("_Fill"), -7);

  // A control with no renderer accepts both calls and reports no fault.
  auto& bare = world.AddTo<DissolveControl>("Bare");
  bare.setFill(0.5f);
  bare.setReverseFill();
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

}  // namespace
}  // namespace sc::test
