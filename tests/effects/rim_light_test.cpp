// The rim light effects on shared material assets: the highlight's pulse and its Space switch,
// and the bomb's sequence on Q, with what quitting puts back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/bomb_controller.h"
#include "effects/highlight.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/view/material.h"
#include "platform/view/particles.h"
#include "platform/view/renderer.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 50;

void PressAndStep(TestWorld& world, Key key) {
  world.scene->input().BeginFrame();
  world.scene->input().Press(key);
  world.scene->Frame(kDt);
  world.Collect();
}

// ---- Highlight

struct PulseCase {
  float minValue, maxValue, freq;
};

TEST(Highlight, PulsesEveryMaterialWithGameTime) {
  for (const PulseCase& c :
       std::vector<PulseCase>{{0, 1, 0.5f}, {0.2f, 0.8f, 3}, {0.5f, 0.5f, 2}}) {
    SCOPED_TRACE(testing::Message() << c.minValue << ".." << c.maxValue << " at " << c.freq);
    TestWorld world;
    Material& a = world.scene->CreateMaterial("A");
    Material& b = world.scene->CreateMaterial("B");
    auto& h = world.AddTo<Highlight>("Station");
    h.minValue = c.minValue;
    h.maxValue = c.maxValue;
    h.freq = c.freq;
    h.mat = {Ref<Material>(a), Ref<Material>(b)};
    for (int frame = 1; frame <= 200; ++frame) {
      world.Step(1, kDt);
      double t = world.scene->time().time;
      float wanted = c.minValue + (c.maxValue - c.minValue) * 0.5f *
                                      static_cast<float>(std::sin(c.freq * t) + 1);
      ASSERT_NEAR(a.GetFloat("_Rimlightscale"), wanted, 1e-5f) << "frame " << frame;
      ASSERT_EQ(b.GetFloat("_Rimlightscale"), a.GetFloat("_Rimlightscale"));
    }
    EXPECT_TRUE(world.faults.empty()) << world.FaultText();
  }
}

// The materials are the shared assets: every renderer using one sees the switch.
TEST(Highlight, SpaceFlipsTheRimLightAndQuittingSwitchesItOff) {
  TestWorld world;
  Material& on = world.scene->CreateMaterial("On");
  Material& off = world.scene->CreateMaterial("Off");
  on.SetFloat("_Enablerimlight", 1);
  auto& r = world.AddTo<MeshRenderer>("Counter");
  r.materials = {Ref<Material>(off)};
  auto& h = world.AddTo<Highlight>("Station");
  h.mat = {Ref<Material>(on), Ref<Material>(off)};
  world.Step(1, kDt);
  PressAndStep(world, Key::Space);
  EXPECT_EQ(on.GetFloat("_Enablerimlight"), 0);
  EXPECT_EQ(off.GetFloat("_Enablerimlight"), 1);
  EXPECT_EQ(r.ShownMaterial(0)->GetFloat("_Enablerimlight"), 1);
  EXPECT_FALSE(r.HasInstance(0));
  world.Step(3, kDt);  // no key: no flip
  EXPECT_EQ(on.GetFloat("_Enablerimlight"), 0);
  PressAndStep(world, Key::Space);
  EXPECT_EQ(on.GetFloat("_Enablerimlight"), 1);
  EXPECT_EQ(off.GetFloat("_Enablerimlight"), 0);
  world.scene->Quit();
  EXPECT_EQ(on.GetFloat("_Enablerimlight"), 0);
  EXPECT_EQ(off.GetFloat("_Enablerimlight"), 0);
}

TEST(Highlight, AnEmptyListWritesNothingAndANullEntryIsAFault) {
  TestWorld world;
  world.AddTo<Highlight>("Empty");
  world.Step(2, kDt);
  PressAndStep(world, Key::Space);
  world.scene->Quit();
  world.Collect();
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
  world.AddTo<Highlight>("Broken").mat.push_back(Ref<Material>());
  world.Step(2, kDt);
  world.Collect();
  EXPECT_EQ(world.faults.size(), 1u) << world.FaultText();
}

// ---- Bomb

// A bomb with its three shared materials at rest and its explosion emitter.
struct BombRig {
  BombRig()
      : fuse(world.scene->CreateMaterial("Fuse")),
        plate(world.scene->CreateMaterial("Plate")),
        body(world.scene->CreateMaterial("Body")),
        bombObject(world.Object("Bomb")),
        bomb(world.Add<BombController>(bombObject)),
        explosion(world.AddTo<ParticleEmitter>("Explosion")) {
    explosion.playOnAwake = false;
    fuse.SetFloat("_Fill", 1.6f);
    plate.SetFloat("_Fill", -0.15f);
    body.SetFloat("_Fill", -0.15f);
    bomb.fuseMat = Ref<Material>(fuse);
    bomb.plateMat = Ref<Material>(plate);
    bomb.mainMat = Ref<Material>(body);
    bomb.explosionPS = Ref<ParticleEmitter>(explosion);
    bomb.minRimlightScale = 0.1f;
    bomb.maxRimlightScale = 0.5f;
    bomb.waitTime = 1;
    world.Step(1, kDt);
  }
  struct Look {
    double t;
    float fuse, plate, body, rim;
    bool exploding;
  };
  Look Now() const {
    return {world.scene->time().time, fuse.GetFloat("_Fill"),          plate.GetFloat("_Fill"),
            body.GetFloat("_Fill"),   body.GetFloat("_Rimlightscale"), explosion.isPlaying()};
  }
  // Frames for `seconds`, a look after each.
  std::vector<Look> Watch(double seconds) {
    std::vector<Look> looks;
    int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) {
      world.Step(1, kDt);
      looks.push_back(Now());
    }
    return looks;
  }
  void ExpectAtRest() const {
    EXPECT_NEAR(fuse.GetFloat("_Fill"), 1.6f, 1e-6f);
    EXPECT_NEAR(plate.GetFloat("_Fill"), -0.15f, 1e-6f);
    EXPECT_NEAR(body.GetFloat("_Fill"), -0.15f, 1e-6f);
    EXPECT_NEAR(body.GetFloat("_Rimlightscale"), 0.1f, 1e-6f);
  }
  TestWorld world;
  Material &fuse, &plate, &body;
  GameObject& bombObject;
  BombController& bomb;
  ParticleEmitter& explosion;
};

class Bomb : public ::testing::Test, protected BombRig {};

// Each step comes at the end of a frame with that frame's time; the key's own frame takes two,
// one where the key is read and one at its end.
TEST_F(Bomb, QBurnsTheFuseExplodesDissolvesWaitsAndComesBack) {
  const float fuseStep = static_cast<float>(kDt) * 0.72f / 5;
  PressAndStep(world, Key::Q);
  double pressedAt = world.scene->time().time;
  EXPECT_NEAR(fuse.GetFloat("_Fill"), 1.6f - 2 * fuseStep, 1e-5f);
  std::vector<Look> looks = Watch(8);

  size_t burnt = 0;
  while (burnt < looks.size() && looks[burnt].fuse > 0.88f) {
    // The pulse swings about the rest strength, half the range either way.
    ASSERT_GE(looks[burnt].rim, 0.1f - 0.2f - 1e-6f) << looks[burnt].t;
    ASSERT_LE(looks[burnt].rim, 0.1f + 0.2f + 1e-6f) << looks[burnt].t;
    ASSERT_FALSE(looks[burnt].exploding);
    ++burnt;
  }
  ASSERT_LT(burnt, looks.size());
  EXPECT_NEAR(looks[burnt].t - pressedAt, 5 - kDt, 2 * kDt);
  EXPECT_FALSE(looks[burnt].exploding);  // burnt down at this frame's end; boom at the next
  size_t boom = burnt + 1;
  EXPECT_TRUE(looks[boom].exploding);
  EXPECT_EQ(looks[boom].rim, 0.5f);

  size_t gone = boom;
  while (gone < looks.size() && looks[gone].body < 1.6f) {
    EXPECT_EQ(looks[gone].rim, 0.5f);
    EXPECT_EQ(looks[gone].plate, looks[gone].body);
    ++gone;
  }
  ASSERT_LT(gone, looks.size());
  EXPECT_NEAR(looks[gone].t - looks[boom].t, 0.5, 2 * kDt);

  size_t back = gone;
  while (back < looks.size() && looks[back].rim == 0.5f) ++back;
  ASSERT_LT(back, looks.size());
  EXPECT_NEAR(looks[back].t - looks[gone].t, 1, 2 * kDt);  // the wait
  EXPECT_EQ(looks[back].rim, 0.1f);

  size_t whole = back;
  while (whole < looks.size() && looks[whole].body > -0.15f) ++whole;
  size_t grown = whole;
  while (grown < looks.size() && looks[grown].fuse < 1.6f) ++grown;
  ASSERT_LT(grown, looks.size());
  // The first step back comes as the wait ends, the next at the end of that frame.
  EXPECT_NEAR(looks[whole].t - looks[back].t, 0.5 - kDt, 2 * kDt);
  EXPECT_NEAR(looks[grown].t - looks[whole].t, 0.5, 2 * kDt);  // ten times faster than it burnt
  ExpectAtRest();
  EXPECT_EQ(world.scene->routines().size(), 0u);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

// While the fuse burns the pulse quickens from minFreq to maxFreq with the part burnt, its
// phase counted from the key's frame: a fixed frequency or clock would drift off this.
TEST_F(Bomb, TheRimPulseQuickensAsTheFuseBurns) {
  PressAndStep(world, Key::Q);
  double pressedAt = world.scene->time().time;
  std::vector<Look> looks = Watch(4.9);
  ASSERT_GT(looks.back().fuse, 0.88f);  // still burning
  for (const Look& l : looks) {
    float burnt = 1 - std::abs(l.fuse - 0.88f) / 0.72f;
    float f = 2 + burnt * (8 - 2);
    float want = 0.1f + 0.5f * 0.4f * static_cast<float>(std::sin(f * (l.t - pressedAt)));
    ASSERT_NEAR(l.rim, want, 1e-4f) << l.t;
  }
}

TEST_F(Bomb, QTwiceInQuickSuccessionStartsOneSequenceAndQAfterItStartsAnother) {
  const float fuseStep = static_cast<float>(kDt) * 0.72f / 5;
  PressAndStep(world, Key::Q);
  PressAndStep(world, Key::Q);
  world.Step(1, kDt);
  PressAndStep(world, Key::Q);
  EXPECT_EQ(world.scene->routines().size(), 1u);
  EXPECT_NEAR(fuse.GetFloat("_Fill"), 1.6f - 5 * fuseStep, 1e-5f);  // one fuse burning, not two
  world.RunFor(9, kDt);
  ExpectAtRest();
  EXPECT_EQ(world.scene->routines().size(), 0u);
  PressAndStep(world, Key::Q);
  EXPECT_EQ(world.scene->routines().size(), 1u);
  EXPECT_NEAR(fuse.GetFloat("_Fill"), 1.6f - 2 * fuseStep, 1e-5f);
}

// The assets outlive the run, so quitting at any point of the sequence leaves a whole bomb.
TEST(BombQuit, QuittingDuringTheSequenceLeavesTheMaterialsAtRest) {
  for (double quitAt : {2.0, 5.2, 6.0, 6.9, 7.2}) {
    SCOPED_TRACE(quitAt);
    BombRig rig;
    PressAndStep(rig.world, Key::Q);
    rig.world.RunFor(quitAt, kDt);
    BombRig::Look during = rig.Now();
    EXPECT_TRUE(during.fuse != 1.6f || during.body != -0.15f || during.rim != 0.1f);
    rig.world.scene->Quit();
    rig.ExpectAtRest();
  }
}

// Hiding the bomb ends its sequence where it was; shown again, Q starts a fresh one from there.
TEST_F(Bomb, ABombHiddenMidwayTakesQAgainWhenShown) {
  PressAndStep(world, Key::Q);
  world.RunFor(1, kDt);
  bombObject.SetActive(false);
  float left = fuse.GetFloat("_Fill");
  world.RunFor(1, kDt);
  bombObject.SetActive(true);
  EXPECT_EQ(fuse.GetFloat("_Fill"), left);
  PressAndStep(world, Key::Q);
  EXPECT_LT(fuse.GetFloat("_Fill"), left);
  world.RunFor(9, kDt);
  ExpectAtRest();
}

// Switching only the component off neither stops the sequence nor lets a second one start.
TEST_F(Bomb, ASwitchedOffBombGoesOnWithItsSequence) {
  PressAndStep(world, Key::Q);
  bomb.SetEnabled(false);
  world.RunFor(0.5, kDt);
  bomb.SetEnabled(true);
  PressAndStep(world, Key::Q);
  EXPECT_EQ(world.scene->routines().size(), 1u);
  world.RunFor(9, kDt);
  ExpectAtRest();
}

// Zero-length steps in a paused frame would be 0 / 0: such a frame moves nothing, and the
// sequence goes on when time runs again.
TEST_F(Bomb, ZeroDurationsInAPausedFrameLeaveTheMaterialsNumbers) {
  bomb.fuseDuration = 0;
  bomb.dissolveDuration = 0;
  world.scene->time().timeScale = 0;
  PressAndStep(world, Key::Q);
  world.Step(3, kDt);
  EXPECT_EQ(fuse.GetFloat("_Fill"), 1.6f);
  world.scene->time().timeScale = 1;
  world.RunFor(2, kDt);
  for (const Material* m : {&fuse, &plate, &body}) EXPECT_FALSE(std::isnan(m->GetFloat("_Fill")));
  ExpectAtRest();
  EXPECT_EQ(world.scene->routines().size(), 0u);
}

TEST_F(Bomb, AMissingReferenceIsAFaultNotACrash) {
  bomb.explosionPS = nullptr;
  PressAndStep(world, Key::Q);
  world.RunFor(6, kDt);
  ASSERT_EQ(world.faults.size(), 1u);
  EXPECT_EQ(world.faults[0].field, "explosionPS");
}

}  // namespace
}  // namespace sc::test
