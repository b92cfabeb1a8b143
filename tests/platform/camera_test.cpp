// The player's view: the main camera, and the follow camera that keeps its object at a height
// above and a depth behind its target.
#include "platform/view/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/files/registry.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Moves its object each Update, as the character moves before the camera's late update.
class Walker : public Component {
 public:
  Vec3 step;
  void Update() override { transform().SetPosition(transform().position() + step); }
};

void RegisterWalker(Registry& r) {
  r.Component<Walker>("TestWalker");
}

// A character under a parent (so its world position is what counts) and the camera rig.
struct Rig {
  EngineWorld world{RegisterWalker};
  GameObject& farm = world.Object("Farm");
  Walker& player = world.AddTo<Walker>("Player", &farm);
  GameObject& rig = world.Object("CameraRig");
  FollowCamera& follow = world.Add<FollowCamera>(rig);

  Rig() {
    farm.transform().SetPosition({100, 0, 0});
    rig.transform().SetPosition({0, 50, 0});
    rig.transform().SetRotation(Euler({50, 10, 0}));
    follow.target = player.transform();
  }
};

TEST(FollowCamera, SmoothTimeZeroPlacesItExactlyAboveAndBehindItsTarget) {
  struct Case {
    Vec3 player;
    float height, depth;
  };
  const Case cases[] = {
      {{0, 0, 0}, 10, 10}, {{3, 1, -7}, 12, 6}, {{-2, 0, 40}, 0, 0}, {{5, 0, 5}, -2, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " " << c.depth);
    Rig r;
    r.player.transform().SetLocalPosition(c.player);
    r.follow.height = c.height;
    r.follow.depth = c.depth;
    Quat turned = r.rig.transform().rotation();
    r.world.Step();
    Vec3 target = r.player.transform().position();
    ExpectNear(r.rig.transform().position(), target + Vec3{0, c.height, -c.depth});
    EXPECT_LT(Angle(r.rig.transform().rotation(), turned), 1e-3f);  // its own rotation kept
  }
}

TEST(FollowCamera, FollowsWhereTheTargetEndedThisFrame) {
  Rig r;
  r.player.step = {0, 0, 1};
  r.world.Step(3);
  ExpectNear(r.rig.transform().position(), Vec3{100, 10, 3 - 10});
}

TEST(FollowCamera, DisabledItStaysAndEnabledAgainItGoesBack) {
  Rig r;
  r.world.Step();
  Vec3 before = r.rig.transform().position();
  r.follow.SetEnabled(false);
  r.player.step = {1, 0, 0};
  r.world.Step(4);
  ExpectNear(r.rig.transform().position(), before);
  r.follow.SetEnabled(true);
  r.player.step = {};
  r.world.Step();
  ExpectNear(r.rig.transform().position(), r.player.transform().position() + Vec3{0, 10, -10});
}

TEST(FollowCamera, WithoutATargetItStaysPut) {
  Rig r;
  r.follow.target = nullptr;
  r.world.Step(2);
  ExpectNear(r.rig.transform().position(), {0, 50, 0});
  r.follow.target = r.player.transform();
  r.world.scene->Destroy(r.player.gameObject());
  r.world.Step(3);
  EXPECT_TRUE(r.world.faults.empty()) << r.world.FaultText();
}

TEST(FollowCamera, ASmoothedCameraClosesInWithoutOvershootingAndStaysFinite) {
  for (float smooth : {0.3f, 1e-30f}) {
    SCOPED_TRACE(smooth);
    Rig r;
    r.follow.smoothTime = smooth;
    Vec3 goal = r.player.transform().position() + Vec3{0, 10, -10};
    float gap = Distance(r.rig.transform().position(), goal);
    for (int i = 0; i < 300; ++i) {
      r.world.Step();
      float now = Distance(r.rig.transform().position(), goal);
      ASSERT_TRUE(std::isfinite(now));
      EXPECT_LE(now, gap + 1e-4f);
      gap = now;
    }
    EXPECT_LT(gap, 1e-2f);
  }
}

// ---- Main camera

TEST(Camera, MainIsTheFirstShownEnabledCameraMarkedMain) {
  EngineWorld w;
  auto& hidden = w.AddTo<Camera>("Hidden");
  hidden.main = true;
  hidden.gameObject().SetActive(false);
  w.AddTo<Camera>("Side");  // not main
  auto& off = w.AddTo<Camera>("Off");
  off.main = true;
  off.SetEnabled(false);
  GameObject& rig = w.Object("Rig");
  auto& game = w.AddTo<Camera>("Game", &rig);
  game.main = true;
  auto& later = w.AddTo<Camera>("Later");
  later.main = true;
  w.Begin();
  EXPECT_EQ(Camera::Main(*w.scene), &game);
  rig.SetActive(false);
  EXPECT_EQ(Camera::Main(*w.scene), &later);
  later.main = false;
  EXPECT_EQ(Camera::Main(*w.scene), nullptr);
}

// Asks for the main camera in its Awake, as a floating text does.
class CameraAsker : public Component {
 public:
  Camera* seen = nullptr;
  void Awake() override { seen = Camera::Main(scene()); }
};

TEST(Camera, MainIsFoundFromAnAwakeWhereverTheCameraStandsInTheScene) {
  for (bool cameraFirst : {true, false}) {
    SCOPED_TRACE(cameraFirst);
    EngineWorld w([](Registry& r) { r.Component<CameraAsker>("CameraAsker"); });
    Camera* cam = nullptr;
    if (cameraFirst) cam = &w.AddTo<Camera>("Cam");
    auto& early = w.AddTo<CameraAsker>("Early");
    if (!cameraFirst) cam = &w.AddTo<Camera>("Cam");
    cam->main = true;  // set after the camera was made, as a scene file's fields are
    w.Begin();
    EXPECT_EQ(early.seen, cam);
  }
}

TEST(Camera, MainFollowsCamerasSwitchedOffOnDestroyedAndCopied) {
  EngineWorld w;
  GameObject& tmpl = w.scene->CreateTemplate("CamTemplate");
  w.Add<Camera>(tmpl).main = true;
  std::vector<Camera*> cams;
  for (int i = 0; i < 40; ++i) {
    cams.push_back(&w.AddTo<Camera>("Cam" + std::to_string(i)));
    cams.back()->main = i % 2 == 0;  // the odd ones are plain cameras
  }
  w.Begin();
  // Switching them off in turn (holes squeezed out on the way) hands the role on in order.
  for (int i = 0; i < 40; i += 2) {
    ASSERT_EQ(Camera::Main(*w.scene), cams[static_cast<size_t>(i)]) << i;
    if (i % 4 == 0) {
      cams[static_cast<size_t>(i)]->gameObject().SetActive(false);
    } else {
      cams[static_cast<size_t>(i)]->SetEnabled(false);
    }
    cams[static_cast<size_t>(i) + 1]->gameObject().SetActive(false);
  }
  EXPECT_EQ(Camera::Main(*w.scene), nullptr);  // the template's camera is never main
  // One enabled again comes back; a copy of the template joins after it.
  cams[6]->SetEnabled(true);
  EXPECT_EQ(Camera::Main(*w.scene), cams[6]);
  GameObject& copy = w.scene->Instantiate(tmpl);
  auto* copied = copy.GetComponent<Camera>();
  cams[6]->main = false;  // a flag cleared on a live camera counts at once
  EXPECT_EQ(Camera::Main(*w.scene), copied);
  cams[6]->main = true;
  EXPECT_EQ(Camera::Main(*w.scene), cams[6]);
  w.scene->Destroy(cams[6]->gameObject());
  w.Step();
  EXPECT_EQ(Camera::Main(*w.scene), copied);
  w.scene->Destroy(copy);
  w.Step();
  EXPECT_EQ(Camera::Main(*w.scene), nullptr);
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

}  // namespace
}  // namespace sc::test
