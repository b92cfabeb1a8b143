// The game manager: camera flights to the stations and back, the popcorn and egg stations,
// the back button and the B key.
#include "game_flow/game_manager.h"

#include <gtest/gtest.h>

#include "game_flow/back_btn_script.h"
#include "game_flow/state_manager.h"
#include "game_flow/ui_manager.h"
#include "harvest/player_lumber_craft_system.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"
#include "platform/motion/tween.h"
#include "platform/physics/physics.h"
#include "platform/view/camera.h"
#include "platform/view/particles.h"
#include "platform/view/ui.h"
#include "stations/egg_system_manager.h"
#include "support/expect_near.h"
#include "support/farm_parts.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// A step of 1/64 s is exact in binary, so a span such as 0.25 s is exactly 16 steps and 0.5 s is
// 32, with no rounding error building up. The checks made halfway through a flight rely on this.
constexpr double kDt = 1.0 / 64;

// Counts how often the camera-arrival list reached it.
class ArrivalProbe : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  // ListCalling looks the operation up in the registry by this name, so the probe has to be
  // registered before a list can point at it. Rig does that while it builds its world.
  static void Register(Registry& r) {
    r.Component<ArrivalProbe>("ArrivalProbe")
        .Field("hits", &ArrivalProbe::hits)
        .Op("Hit", &ArrivalProbe::Hit);
  }
};

// Builds a one-entry event list in code. The entry holds a handle to the target, the operation's
// name and the operation found in the registry of the target's own scene. The target must
// therefore already live in a scene whose registry knows its type.
EventList ListCalling(Component& target, const std::string& op) {
  EventList list;
  EventEntry e;
  e.target = target.handle();
  e.call = op;
  e.op = target.scene().registry().FindOp(target.type(), op);
  list.entries().push_back(e);
  return list;
}

// A farm without crops: the camera rig with its follow camera, two station viewpoints, the
// on-screen joystick and back button, the character, the counters and both stations.
struct Rig {
  // Builds the objects first, then the manager, and wires the manager's references last. Stations,
  // back button and egg camera start switched off, which is the state ExpectFreeView and
  // ExpectStationsOff describe, so a test sees a difference only after it has switched something
  // on.
  Rig() : world([](Registry& r) { ArrivalProbe::Register(r); }) {
    GameObject& camObj = world.Object("CameraRig");
    camObj.transform().SetPosition({0, 10, -10});
    camObj.transform().SetEulerAngles({45, 0, 0});
    follow = &world.Add<FollowCamera>(camObj);
    mainCam = &world.Add<Camera>(camObj);
    mainCam->main = true;
    for (int i = 0; i < 2; ++i) {
      Transform& view = world.Object("View" + std::to_string(i)).transform();
      // The two viewpoints differ in place and heading, so arriving at the wrong one shows: View0
      // is at (20, 5, 0) with a yaw of 90, View1 at (30, 5, 3) with a yaw of 180.
      view.SetPosition({20.0f + 10 * i, 5, 3.0f * i});
      view.SetEulerAngles({30, 90.0f * (i + 1), 0});
      views.push_back(&view);
    }
    backBtn = &world.Object("BackButton");
    backBtn->SetActive(false);
    joystick = &world.Object("Joystick");

    player = &AddCharacter(world);
    ui = &AddCounters(world);

    popcornTemplate = &world.scene->CreateTemplate("PopcornStation");
    popcornTemplate->transform().SetLocalPosition({4, 0, 8});
    // The three parts start inactive so that a test can tell which of them the manager switches on
    // in a copy.
    for (int i = 0; i < 3; ++i) {
      world.Object("Part" + std::to_string(i), popcornTemplate).SetActive(false);
    }
    popcornRest = &world.Object("PopcornAtRest");

    GameObject& egg = world.Object("EggStation");
    eggAnim = &world.Add<AnimationController>(egg);
    eggAnim->SetEnabled(false);
    eggStand = &world.Add<EggSystemManager>(egg);
    eggStand->SetEnabled(false);
    eggCamera = &world.Object("EggCamera");
    eggCamera->SetActive(false);

    probe = &world.AddTo<ArrivalProbe>("Probe");

    gm = &AddGameManager(world, *player);
    gm->_camera = &camObj.transform();
    for (Transform* v : views) gm->_cameraTransforms.push_back(Ref<Transform>(v));
    gm->backBtn = backBtn;
    gm->JoyStickObj = joystick;
    gm->mainCam = mainCam;
    gm->popCornToSpawn = popcornTemplate;
    gm->popCornTemp = popcornRest;
    gm->eggSystemManager = eggStand;
    gm->eggSystemAnim = eggAnim;
    gm->eggCamera = eggCamera;
    // One frame runs only after every reference is set, so the components' first frame sees the
    // finished rig.
    world.Step(1, kDt);
  }

  Transform& camera() { return *gm->_camera; }
  void Run(double seconds) { world.RunFor(seconds, kDt); }
  // Counts the scene's roots by name. The template has the same name but is not among the roots,
  // so 0 means that no copy is left. A copy that is merely inactive still counts until it is
  // destroyed.
  int PopcornCopies() const {
    int n = 0;
    for (GameObject* r : world.scene->roots()) n += r->name() == "PopcornStation" ? 1 : 0;
    return n;
  }
  void ExpectFreeView() {
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_FALSE(backBtn->activeSelf());
  }
  // Covers both stations together, plus what they hide while on: the resting popcorn, the main
  // camera's object and the character. It fails if either station is left half switched off.
  void ExpectStationsOff() {
    EXPECT_FALSE(gm->popcornEnabled);
    EXPECT_FALSE(gm->eggEnabled);
    EXPECT_TRUE(popcornRest->activeSelf());
    EXPECT_TRUE(mainCam->gameObject().activeSelf());
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_FALSE(eggStand->enabled());
    EXPECT_FALSE(eggAnim->enabled());
    EXPECT_FALSE(eggCamera->activeSelf());
  }

  // The pointers below are borrowed from this world and are valid only while it and the objects
  // they name exist.
  TestWorld world;
  GameManager* gm = nullptr;
  FollowCamera* follow = nullptr;
  Camera* mainCam = nullptr;
  std::vector<Transform*> views;
  GameObject* backBtn = nullptr;
  GameObject* joystick = nullptr;
  PlayerLumberCraftSystem* player = nullptr;
  UiManager* ui = nullptr;
  GameObject* popcornTemplate = nullptr;
  GameObject* popcornRest = nullptr;
  AnimationController* eggAnim = nullptr;
  EggSystemManager* eggStand = nullptr;
  GameObject* eggCamera = nullptr;
  ArrivalProbe* probe = nullptr;
};

TEST(GameManager, IsTheSceneInstanceAndSizesTheTweenPool) {
  Rig rig;
  EXPECT_EQ(GameManager::instance(*rig.world.scene).get(), rig.gm);
  EXPECT_GE(rig.world.scene->tweens().capacity(), 20000u);
}

TEST(GameManager, FliesToAStationAndRaisesTheListInPlaceOnArrival) {
  Rig rig;
  rig.gm->eventOnCamTransform = ListCalling(*rig.probe, "Hit");
  rig.follow->SetEnabled(false);
  rig.gm->MoveCamera(1);
  // The controls swap as soon as the flight starts, not on arrival.
  EXPECT_FALSE(rig.joystick->activeSelf());
  EXPECT_TRUE(rig.backBtn->activeSelf());
  ExpectNear(rig.gm->startCamPosition, {0, 10, -10});

  rig.Run(0.25);
  EXPECT_EQ(rig.probe->hits, 0);
  // A zone re-points the list while the camera is on its way: its own list is the one raised.
  ArrivalProbe& zone = rig.world.AddTo<ArrivalProbe>("Zone");
  // The flight out lasts 0.5 s, so at 0.25 s it is still under way and the list can be replaced.
  // The manager has to read the field on arrival: a list copied at departure would raise the old
  // probe and leave the zone at 0.
  rig.gm->eventOnCamTransform = ListCalling(zone, "Hit");
  rig.Run(0.5);
  ExpectNear(rig.camera().position(), rig.views[1]->position());
  EXPECT_LT(Angle(rig.camera().rotation(), rig.views[1]->rotation()), 0.1f);
  EXPECT_EQ(rig.probe->hits, 0);
  EXPECT_EQ(zone.hits, 1);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(GameManager, BackAfterTwoMovesReturnsToThePoseOfTheSecond) {
  Rig rig;
  rig.gm->MoveCamera(0);
  rig.Run(1);
  rig.gm->MoveCamera(1);
  // Each move stores the pose the camera leaves from, overwriting the last one. The second move
  // starts at View0, so going back leads to (20, 5, 0) and not to the first pose at (0, 10, -10).
  ExpectNear(rig.gm->startCamPosition, rig.views[0]->position());
  rig.Run(1);
  rig.gm->MoveCamBack();
  rig.Run(1.5);
  ExpectNear(rig.camera().position(), rig.views[0]->position());
  EXPECT_LT(Angle(rig.camera().rotation(), rig.views[0]->rotation()), 0.1f);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(GameManager, BothFlightsEaseOutOverTheirOwnTime) {
  // Halfway through an out-quadratic flight the camera has covered three quarters of it.
  struct Leg {
    bool back;
    double half;
  };
  // The flight out takes 0.5 s and the flight back 1 s, so their halves are 0.25 s and 0.5 s. On
  // the way out to View0, three quarters of the path from (0, 10, -10) to (20, 5, 0) is (15, 6.25,
  // -2.5).
  for (Leg leg : {Leg{false, 0.25}, Leg{true, 0.5}}) {
    Rig rig;
    Vec3 home = rig.camera().position();
    Vec3 station = rig.views[0]->position();
    rig.gm->MoveCamera(0);
    if (leg.back) {
      // The flight out has to be finished first, so that the way back is measured from the station
      // itself.
      rig.Run(0.5);
      rig.gm->MoveCamBack();
    }
    Vec3 from = leg.back ? station : home;
    Vec3 to = leg.back ? home : station;
    rig.Run(leg.half);
    ExpectNear(rig.camera().position(), from + (to - from) * 0.75f);
    rig.Run(leg.half);
    ExpectNear(rig.camera().position(), to);
  }
}

struct BackCase {
  CropType crop;
  bool clearsCane, clearsCorn;
};

class GameManagerBack : public ::testing::TestWithParam<BackCase> {};

TEST_P(GameManagerBack, ClearsTheVisitedCropAndRestoresTheView) {
  const BackCase& c = GetParam();
  Rig rig;
  // The counters get different values, and both number and shown text are set, so clearing the
  // wrong crop or only one of the two is noticed.
  rig.ui->sugarCaneTextCounter = 7;
  rig.ui->cornTextCounter = 9;
  rig.ui->sugarCaneText->text = "7";
  rig.ui->cornText->text = "9";
  rig.gm->SwitchCropType(static_cast<int>(c.crop));
  EXPECT_EQ(rig.gm->cropType, c.crop);
  rig.gm->MoveCamera(0);
  // Both stations are switched on, so a single trip back has to undo both.
  rig.gm->ActivePopcornStove();
  rig.gm->ActiveEggStove();
  rig.Run(1);
  rig.player->gameObject().SetActive(false);
  rig.follow->SetEnabled(false);

  rig.gm->MoveCamBack();
  EXPECT_EQ(rig.ui->sugarCaneTextCounter, c.clearsCane ? 0 : 7);
  EXPECT_EQ(rig.ui->sugarCaneText->text, c.clearsCane ? "0" : "7");
  EXPECT_EQ(rig.ui->cornTextCounter, c.clearsCorn ? 0 : 9);
  EXPECT_EQ(rig.ui->cornText->text, c.clearsCorn ? "0" : "9");
  rig.ExpectFreeView();
  rig.ExpectStationsOff();  // at once, without waiting for the camera
  // The flight back takes 1 s; the extra 0.2 s leaves room for what happens on arrival.
  rig.Run(1.2);
  ExpectNear(rig.camera().position(), {0, 10, -10});
  EXPECT_TRUE(rig.player->gameObject().activeSelf());
  EXPECT_TRUE(rig.follow->enabled());
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

INSTANTIATE_TEST_SUITE_P(EachCrop, GameManagerBack,
                         ::testing::Values(BackCase{CropType::SugarCane, true, false},
                                           BackCase{CropType::Corn, false, true},
                                           BackCase{CropType::Custom, false, false},
                                           BackCase{CropType::None, false, false}));

TEST(GameManager, TheCharacterAndFollowCameraComeBackOnlyWhenTheCameraHasArrived) {
  Rig rig;
  rig.player->gameObject().SetActive(false);
  rig.follow->SetEnabled(false);
  rig.gm->MoveCamBack();
  rig.Run(0.5);
  // Stations switching off shows the character at once; the follow camera waits for the flight.
  EXPECT_FALSE(rig.follow->enabled());
  // This brings the total to 1.1 s, just past the end of the 1 s flight.
  rig.Run(0.6);
  EXPECT_TRUE(rig.follow->enabled());
}

TEST(GameManager, BackNeedsTheCountersOnlyForSugarcaneAndCorn) {
  Rig rig;
  // With the scene's UiManager instance gone, a trip back that touches the counters must fault.
  // Custom has no counter to clear and passes; Corn has one, so Guard returns false.
  rig.world.scene->SetStatic<UiManager>(nullptr);
  rig.gm->SwitchCropType(static_cast<int>(CropType::Custom));
  rig.gm->MoveCamBack();
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  rig.gm->SwitchCropType(static_cast<int>(CropType::Corn));
  EXPECT_FALSE(rig.world.scene->Guard(rig.gm, [&] { rig.gm->MoveCamBack(); }));
}

TEST(GameManager, TheBKeyAndTheBackButtonFlyBack) {
  for (bool useKey : {true, false}) {
    Rig rig;
    rig.gm->MoveCamera(0);
    rig.Run(1);
    if (useKey) {
      // The order matters: BeginFrame opens the input frame, the press is recorded in it, and
      // Frame then lets the manager see it.
      rig.world.scene->input().BeginFrame();
      rig.world.scene->input().Press(Key::B);
      rig.world.scene->Frame(kDt);
    } else {
      BackBtnScript& button = rig.world.Add<BackBtnScript>(*rig.backBtn);
      button.GetBackCamera();
    }
    rig.ExpectFreeView();
    rig.Run(1.2);
    ExpectNear(rig.camera().position(), {0, 10, -10});
  }
}

TEST(GameManager, TheBKeyActsOnlyOnTheFrameItGoesDown) {
  Rig rig;
  Input& input = rig.world.scene->input();
  for (int frame = 0; frame < 3; ++frame) {
    input.BeginFrame();
    if (frame == 0) {
      input.Press(Key::B);
    } else {
      input.Hold(Key::B);
    }
    rig.world.scene->Frame(kDt);
  }
  // After three frames the 1 s flight is still running, so its tweens are still live. One flight
  // accounts for two of them; restarting on the held frames could add more.
  EXPECT_EQ(rig.world.scene->tweens().activeCount(), 2u) << "one flight back, not one a frame";
}

TEST(GameManager, APopcornCopyIsMadeOnceAndDestroyedOnSwitchOff) {
  Rig rig;
  rig.gm->ActivePopcornStove();
  rig.gm->ActivePopcornStove();
  EXPECT_EQ(rig.PopcornCopies(), 1);
  GameObject* copy = nullptr;
  for (GameObject* r : rig.world.scene->roots()) {
    if (r->name() == "PopcornStation") copy = r;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeSelf());
  ExpectNear(copy->transform().position(), {4, 0, 8});
  // The copy takes the template's position but is turned half round about the up axis, and of its
  // parts the one at index 2 is switched on.
  EXPECT_LT(Angle(copy->transform().rotation(), AngleAxis(180, Vec3::Up())), 0.1f);
  EXPECT_TRUE(copy->transform().GetChild(2).gameObject().activeSelf());
  EXPECT_FALSE(copy->transform().GetChild(1).gameObject().activeSelf());
  EXPECT_FALSE(rig.popcornRest->activeSelf());
  EXPECT_TRUE(rig.backBtn->activeSelf());
  EXPECT_FALSE(rig.mainCam->gameObject().activeSelf());
  EXPECT_FALSE(rig.player->gameObject().activeSelf());
  EXPECT_TRUE(rig.gm->popcornEnabled);

  rig.gm->DisablePopcornStove();
  // Switching off hides the copy at once, but it leaves the roots only with the next step. The
  // pointer may be read here and not after that step.
  EXPECT_FALSE(copy->activeSelf());
  rig.world.Step(1, kDt);
  EXPECT_EQ(rig.PopcornCopies(), 0);
  rig.ExpectStationsOff();
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(GameManager, SwitchingPopcornOffWithNoCopyStillRestoresTheView) {
  Rig rig;
  // The view is put by hand into the state an active station leaves, while the flag stays off and
  // no copy exists. Restoring the view must therefore depend on neither.
  rig.popcornRest->SetActive(false);
  rig.mainCam->gameObject().SetActive(false);
  rig.player->gameObject().SetActive(false);
  rig.gm->DisablePopcornStove();
  rig.ExpectStationsOff();
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(GameManager, BackInAFarmWithoutStationsSwitchesNoneOff) {
  Rig rig;
  rig.gm->popCornTemp = nullptr;
  rig.gm->eggSystemManager = nullptr;
  rig.gm->eggSystemAnim = nullptr;
  rig.gm->eggCamera = nullptr;
  rig.player->gameObject().SetActive(false);
  // Going back skips the station references that are null and still shows the character.
  rig.gm->MoveCamBack();
  EXPECT_TRUE(rig.player->gameObject().activeSelf());
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  // Switching a missing station on is still a fault.
  EXPECT_FALSE(rig.world.scene->Guard(rig.gm, [&] { rig.gm->ActiveEggStove(); }));
}

TEST(GameManager, PopcornSetterClearsOnlyTheFlag) {
  Rig rig;
  rig.gm->ActivePopcornStove();
  // Only the flag changes: the existing copy stays in the scene and the resting popcorn stays
  // hidden.
  rig.gm->PopcornSetter();
  EXPECT_FALSE(rig.gm->popcornEnabled);
  EXPECT_FALSE(rig.popcornRest->activeSelf());
  EXPECT_EQ(rig.PopcornCopies(), 1);
  // The flag no longer blocks: a second copy is made.
  rig.gm->ActivePopcornStove();
  EXPECT_EQ(rig.PopcornCopies(), 2);
}

TEST(GameManager, TheEggStationSwitchesOnOnceAndOff) {
  Rig rig;
  rig.gm->ActiveEggStove();
  EXPECT_TRUE(rig.gm->eggEnabled);
  EXPECT_TRUE(rig.backBtn->activeSelf());
  EXPECT_TRUE(rig.eggStand->enabled());
  EXPECT_TRUE(rig.eggAnim->enabled());
  EXPECT_TRUE(rig.eggCamera->activeSelf());
  EXPECT_FALSE(rig.mainCam->gameObject().activeSelf());
  EXPECT_FALSE(rig.player->gameObject().activeSelf());

  // While it is on, a second switch-on changes nothing, not even the back button.
  rig.backBtn->SetActive(false);
  // The stand is switched off by hand while eggEnabled stays true, so if the second call did any
  // work, the stand or the back button would come back on.
  rig.eggStand->SetEnabled(false);
  rig.gm->ActiveEggStove();
  EXPECT_FALSE(rig.backBtn->activeSelf());
  EXPECT_FALSE(rig.eggStand->enabled());

  rig.gm->DisableEggStove();
  rig.ExpectStationsOff();

  rig.gm->ActiveEggStove();
  // Unlike DisableEggStove, this leaves the station's objects as they are, so the egg camera is
  // still on afterwards.
  rig.gm->EggSetter();
  EXPECT_FALSE(rig.gm->eggEnabled);
  EXPECT_TRUE(rig.eggCamera->activeSelf());
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(GameManager, StartsOrStopsEveryEmitterGiven) {
  Rig rig;
  List<Ref<ParticleEmitter>> emitters;
  for (int i = 0; i < 3; ++i) {
    auto& e = rig.world.AddTo<ParticleEmitter>("Water" + std::to_string(i));
    // Each emitter is stopped first, so that finding it playing later is the work of the call
    // under test.
    e.Stop();
    emitters.push_back(Ref<ParticleEmitter>(e));
  }
  rig.gm->ActivateParticles(emitters, true);
  for (auto& e : emitters) EXPECT_TRUE(e->isPlaying());
  rig.gm->ActivateParticles(emitters, false);
  for (auto& e : emitters) EXPECT_FALSE(e->isPlaying());
}

}  // namespace
}  // namespace sc::test
