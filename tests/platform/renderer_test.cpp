// Rendering data: per-object material instances made on first write (the shared asset and
// other renderers untouched), blend-shape weights kept in 0..100, and particle emitters that
// start and stop.
#include "platform/renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/liquid.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

// Two renderers sharing the "Cane" asset (and a second slot with "Rim").
struct Shared {
  // The world comes first because the references below are made from it while the struct is being
  // initialised.
  EngineWorld world;
  Material& cane = world.scene->CreateMaterial("Cane");
  Material& rim = world.scene->CreateMaterial("Rim");
  MeshRenderer& first = world.AddTo<MeshRenderer>("First");
  MeshRenderer& second = world.AddTo<MeshRenderer>("Second");

  Shared() {
    // Known starting values let a test tell a written property from an untouched one, on the asset
    // as well as on an instance.
    cane.SetFloat("_Fill", 0);
    cane.SetColor({1, 1, 1, 1});
    cane.SetTextureOffset("_MainTex", {0, 0});
    rim.SetFloat("_Rimlightscale", 1);
    first.materials = {cane, rim};
    second.materials = {cane};
  }
};

// ---- Material instances

TEST(MaterialInstance, AWriteThroughOneRendererLeavesTheAssetAndTheOtherRendererAlone) {
  // Each case pairs a write with a test for it. The same test must hold for the material shown by
  // the first renderer and fail for the shared asset.
  struct Case {
    const char* name;
    std::function<void(Material&)> write;
    std::function<bool(const Material&)> written;
  };
  const std::vector<Case> cases = {
      {"Float", [](Material& m) { m.SetFloat("_Fill", 0.7f); },
       [](const Material& m) { return m.GetFloat("_Fill") == 0.7f; }},
      {"Colour",
       [](Material& m) {
         m.SetColor({1, 0, 0, 0.5f});
       },
       [](const Material& m) {
         return m.color() == Color{1, 0, 0, 0.5f};
       }},
      {"Vector",
       [](Material& m) {
         m.SetVector("pV", {1, 2, 3, 4});
       },
       [](const Material& m) {
         return m.GetVector("pV") == Vec4{1, 2, 3, 4};
       }},
      {"TextureOffset",
       [](Material& m) {
         m.SetTextureOffset("_MainTex", {0.5f, 0});
       },
       [](const Material& m) {
         return m.GetTextureOffset("_MainTex") == Vec2{0.5f, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh pair, as an instance made by an earlier case would hide
    // whether this one makes its own.
    Shared s;
    // Asking for material() is what makes the instance for slot 0, even before anything is
    // written. Code that only reads should use ShownMaterial or sharedMaterial, which leave the
    // asset in place.
    Material* own = s.first.material();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, &s.cane);
    c.write(*own);
    EXPECT_TRUE(own->isInstance());
    // ShownMaterial gives the slot's instance once there is one, and the shared asset otherwise.
    EXPECT_TRUE(c.written(*s.first.ShownMaterial(0)));
    EXPECT_EQ(s.first.sharedMaterial(), &s.cane);
    EXPECT_FALSE(c.written(s.cane));
    EXPECT_EQ(s.second.ShownMaterial(0), &s.cane);
    EXPECT_FALSE(s.second.HasInstance(0));
    EXPECT_EQ(s.first.material(), own);           // made once, then reused
    EXPECT_EQ(s.first.ShownMaterial(1), &s.rim);  // the other slot still shows its asset
  }
}

TEST(MaterialInstance, EachSlotGetsItsOwnInstance) {
  Shared s;
  // Only slot 1 is asked for, so slot 0 must remain without an instance.
  s.first.GetMaterial(1).SetFloat("_Rimlightscale", 3);
  EXPECT_FALSE(s.first.HasInstance(0));
  EXPECT_EQ(s.first.ShownMaterial(1)->GetFloat("_Rimlightscale"), 3);
  EXPECT_EQ(s.rim.GetFloat("_Rimlightscale"), 1);
  EXPECT_EQ(&s.first.GetMaterial(1), s.first.ShownMaterial(1));
}

TEST(MaterialInstance, ANewSharedAssetInASlotDropsItsOldInstance) {
  Shared s;
  s.first.material()->SetFloat("_Fill", 1);
  // The entry is replaced directly in the list, without a call to the renderer. An instance is
  // therefore valid only for the asset it was made from, and the next look at the slot must not
  // show the old one.
  s.first.materials[0] = s.rim;
  EXPECT_EQ(s.first.ShownMaterial(0), &s.rim);
  Material* fresh = s.first.material();
  EXPECT_EQ(fresh->GetFloat("_Rimlightscale"), 1);  // made from the new asset
  // The write to _Fill belonged to the dropped instance and is not carried over to the new one,
  // which holds what Rim holds.
  EXPECT_FALSE(fresh->HasProperty("_Fill"));
  EXPECT_NE(fresh, &s.rim);
}

TEST(MaterialInstance, ACopyShowsWhatTheOriginalShowedAndWritesToItsOwn) {
  Shared s;
  s.first.material()->SetFloat("_Fill", 0.5f);
  GameObject& copy = s.world.scene->Instantiate(s.first.gameObject());
  auto* twin = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(twin, nullptr);
  // The copy starts from the 0.5 written to the original's instance and not from the 0 of the
  // asset.
  EXPECT_EQ(twin->ShownMaterial(0)->GetFloat("_Fill"), 0.5f);
  twin->material()->SetFloat("_Fill", 0.9f);
  // The two must not share an instance: after the copy is set to 0.9, the original still shows 0.5
  // and the asset 0.
  EXPECT_EQ(s.first.ShownMaterial(0)->GetFloat("_Fill"), 0.5f);
  EXPECT_EQ(s.cane.GetFloat("_Fill"), 0);
}

TEST(MaterialInstance, SlotsThatDoNotExistAreFaultsOrNull) {
  Shared s;
  // The first renderer has two slots, so 2 is the first index past the end.
  EXPECT_THROW(s.first.GetMaterial(2), SceneFault);
  EXPECT_THROW(s.first.GetMaterial(-1), SceneFault);
  s.second.materials = {Ref<Material>()};
  // For the same unset slot, material() answers null while GetMaterial throws, so a caller chooses
  // between testing and faulting.
  EXPECT_EQ(s.second.material(), nullptr);
  EXPECT_THROW(s.second.GetMaterial(0), SceneFault);
  s.second.materials.clear();
  EXPECT_EQ(s.second.material(), nullptr);
  EXPECT_EQ(s.second.ShownMaterial(0), nullptr);
  EXPECT_EQ(s.second.sharedMaterial(), nullptr);
}

TEST(MaterialInstance, QueriesOfTheRegistryReadTheShownAndTheSharedMaterial) {
  // The smallest context a property can be read with: it supplies the registry and answers null
  // for every path, which is enough because the values checked here hold no references.
  struct Paths : ReadContext {
    const Registry* r;
    explicit Paths(const Registry& reg) : r(&reg) {}
    const Registry& registry() const override { return *r; }
    Json PathOf(Handle, SlotTable::Kind) const override { return nullptr; }
  };
  Shared s;
  s.first.material()->SetTextureOffset("_MainTex", {0.25f, 0});
  Paths read(s.world.registry);
  const TypeInfo& type = s.world.registry.TypeOf<MeshRenderer>();
  Json shown = type.FindProperty("material")->read(&s.first, "", read, nullptr);
  Json shared = type.FindProperty("sharedMaterial")->read(&s.first, "", read, nullptr);
  // The two properties differ only in the offset written to the instance. 0.25 is exact in a
  // float, so it can be compared without a tolerance.
  EXPECT_EQ(shown["_MainTex"]["offset"], Json::array({0.25, 0}));
  EXPECT_EQ(shared["_MainTex"]["offset"], Json::array({0, 0}));
  // The colour was set on the asset alone, so finding it here shows that an instance takes over
  // the properties nobody wrote to it.
  EXPECT_EQ(shown["_Color"], Json::array({1, 1, 1, 1}));
}

// ---- Blend shapes

TEST(BlendShapes, WeightsStayWithinZeroToAHundred) {
  // The rows share one mesh, so a shape may already hold the weight of an earlier row, and a
  // weight below the range has to replace it with 0 and not be ignored.
  struct Case {
    int index;
    float weight;
    float expected;
  };
  const Case cases[] = {{0, 50, 50},
                        {1, 150, 100},
                        {2, -5, 0},
                        {2, 100, 100},
                        {0, 0, 0},
                        {1, 99.5f, 99.5f},
                        {0, std::numeric_limits<float>::quiet_NaN(), 0}};
  EngineWorld w;
  auto& mesh = w.AddTo<SkinnedMeshRenderer>("Cane");
  mesh.blendShapes = {"Squeeze0", "Squeeze1", "Squeeze2"};
  w.Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " <- " << c.weight);
    mesh.SetBlendShapeWeight(c.index, c.weight);
    EXPECT_EQ(mesh.GetBlendShapeWeight(c.index), c.expected);
    // The setter writes to the same list the scene fills, so a weight read there is within the
    // range too.
    EXPECT_EQ(mesh.weights[c.index], c.expected);
  }
}

TEST(BlendShapes, TheScenesWeightsAreClampedAndCoverEveryShape) {
  EngineWorld w;
  auto& mesh = w.AddTo<SkinnedMeshRenderer>("Cane");
  mesh.blendShapes = {"A", "B", "C"};
  // Too few weights and both out of range: at the start 150 becomes 100, -3 becomes 0, and the
  // missing third is added as 0.
  mesh.weights = {150, -3};
  w.Begin();
  EXPECT_THAT(mesh.weights, ::testing::ElementsAre(100, 0, 0));
}

TEST(BlendShapes, AnIndexOutsideTheShapesIsAFault) {
  EngineWorld w;
  auto& mesh = w.AddTo<SkinnedMeshRenderer>("Cane");
  mesh.blendShapes = {"A", "B"};
  w.Begin();
  // With two shapes, 2 is the first index past the end. Reading faults just as writing does.
  for (int index : {-1, 2, 40}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(mesh.SetBlendShapeWeight(index, 10), SceneFault);
    EXPECT_THROW(mesh.GetBlendShapeWeight(index), SceneFault);
  }
  // A refused index must not have lengthened the list.
  EXPECT_EQ(mesh.weights.size(), 2u);
}

// ---- Liquid

TEST(LiquidRenderer, LevelStaysWithinZeroToOne) {
  // NaN becomes 0, but infinity is an ordinary value above the range and becomes 1.
  struct Case {
    float given, expected;
  };
  const Case cases[] = {{0.4f, 0.4f},
                        {1.5f, 1},
                        {-0.2f, 0},
                        {0, 0},
                        {1, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EngineWorld w;
    auto& set = w.AddTo<LiquidRenderer>("Set");
    auto& fromScene = w.AddTo<LiquidRenderer>("FromScene");
    // A level written straight into the field passes no setter, so it is corrected when the world
    // begins. SetLevel has to give the same result afterwards.
    fromScene.level = c.given;
    w.Begin();
    EXPECT_EQ(fromScene.level, c.expected);
    set.SetLevel(c.given);
    EXPECT_EQ(set.level, c.expected);
  }
}

// ---- Particle emitters

TEST(ParticleEmitter, PlayStopAndPlayAgain) {
  EngineWorld w;
  auto& puff = w.AddTo<ParticleEmitter>("Puff");
  // Without this the emitter would start by itself when first shown, and the check for a stopped
  // emitter would fail.
  puff.playOnAwake = false;
  w.Step(1, 0.5);
  EXPECT_FALSE(puff.isPlaying());
  puff.Play();
  EXPECT_TRUE(puff.isPlaying());
  double since = puff.playingSince();
  // Time must move between the two calls to Play, or a restart would give the same starting time
  // and go unnoticed.
  w.Step(1, 0.5);
  puff.Play();  // already playing: it goes on, not from the start
  EXPECT_TRUE(puff.isPlaying());
  EXPECT_EQ(puff.playingSince(), since);
  puff.Stop();
  EXPECT_FALSE(puff.isPlaying());
  // Stopping twice is allowed and changes nothing.
  puff.Stop();
  EXPECT_FALSE(puff.isPlaying());
  w.Step(1, 0.5);
  puff.Play();
  // After a real stop, Play counts from the present again and does not resume the earlier run.
  EXPECT_GT(puff.playingSince(), since);
}

TEST(ParticleEmitter, OnlyAShownEmitterPlays) {
  struct Case {
    const char* name;
    bool playOnAwake;
    // Each function hides or shows the emitter in its own way: by its object, by the component
    // itself, or by the parent object above it.
    std::function<void(ParticleEmitter&, bool)> show;
  };
  const std::vector<Case> cases = {
      {"ObjectHidden", false, [](ParticleEmitter& e, bool on) { e.gameObject().SetActive(on); }},
      {"EmitterDisabled", false, [](ParticleEmitter& e, bool on) { e.SetEnabled(on); }},
      {"ParentHidden", false,
       [](ParticleEmitter& e, bool on) { e.transform().parent()->gameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineWorld w;
    GameObject& machine = w.Object("Machine");
    // The emitter sits under Machine so that the last case has a parent to hide.
    auto& puff = w.AddTo<ParticleEmitter>("Puff", &machine);
    puff.playOnAwake = c.playOnAwake;
    w.Step();
    puff.Play();
    c.show(puff, false);  // hiding stops it
    EXPECT_FALSE(puff.isPlaying());
    puff.Play();  // a hidden emitter cannot start
    EXPECT_FALSE(puff.isPlaying());
    c.show(puff, true);
    EXPECT_FALSE(puff.isPlaying());  // nor does showing it start it without playOnAwake
  }
}

// A list starts or stops in its order; an unset entry is a fault once the ones before it
// have acted.
TEST(ParticleEmitter, PlayAllGoesThroughTheListInOrder) {
  EngineWorld w;
  auto& a = w.AddTo<ParticleEmitter>("A");
  auto& b = w.AddTo<ParticleEmitter>("B");
  a.playOnAwake = b.playOnAwake = false;
  w.Step();
  List<Ref<ParticleEmitter>> list = {Ref<ParticleEmitter>(a), Ref<ParticleEmitter>(b)};
  PlayAll(list, true);
  EXPECT_TRUE(a.isPlaying() && b.isPlaying());
  PlayAll(list, false);
  EXPECT_FALSE(a.isPlaying() || b.isPlaying());
  // The list is now A, an unset entry and B. A starts, the unset entry throws, and B is never
  // reached, so a caller that catches the fault is left with half the list playing.
  list.insert(list.begin() + 1, Ref<ParticleEmitter>());
  EXPECT_THROW(PlayAll(list, true), SceneFault);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_FALSE(b.isPlaying());
}

TEST(ParticleEmitter, PlayOnAwakeStartsEachTimeItIsShown) {
  EngineWorld w;
  auto& puff = w.AddTo<ParticleEmitter>("Puff");
  auto& quiet = w.AddTo<ParticleEmitter>("Quiet");
  quiet.playOnAwake = false;
  w.Begin();
  EXPECT_TRUE(puff.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  // The explicit Stop does not outlast hiding: the emitter starts again when it is shown, because
  // playOnAwake applies each time and not only the first.
  puff.Stop();
  puff.gameObject().SetActive(false);
  puff.gameObject().SetActive(true);
  EXPECT_TRUE(puff.isPlaying());
}

TEST(ParticleEmitter, ACopyOfAPlayingEmitterStartsStopped) {
  EngineWorld w;
  auto& puff = w.AddTo<ParticleEmitter>("Puff");
  // Must be off, or the copy would start on its own and hide whether the playing state was copied.
  puff.playOnAwake = false;
  w.Begin();
  puff.Play();
  GameObject& copy = w.scene->Instantiate(puff.gameObject());
  // Whether an emitter is playing belongs to the running component and is not carried into a copy,
  // unlike a written material, whose look is.
  EXPECT_FALSE(copy.GetComponent<ParticleEmitter>()->isPlaying());
  EXPECT_TRUE(puff.isPlaying());
}

}  // namespace
}  // namespace sc::test
