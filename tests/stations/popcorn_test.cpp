// The popcorn station: the hooks on its controllers and smoke, the popping and launching
// routines along the piece list, the detector taking arrived pieces off it (and what the
// launching then passes over), the reset when the station goes off, and the clip relays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/apply_force.h"
#include "game_flow/game_manager.h"
#include "platform/motion/animation.h"
#include "platform/motion/spline.h"
#include "platform/physics/physics.h"
#include "platform/view/particles.h"
#include "stations/pop_corn_detector.h"
#include "stations/pop_cron_manager.h"
#include "stations/set_pop_corn_animator_clip.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Exact in binary, so a pause of kPause is exactly kFrames frames.
constexpr double kDt = 1.0 / 64;
constexpr float kPause = 0.125f;
constexpr int kFrames = 8;

// A station of `pieces` popcorn pieces and as many kernels in a bowl; a pause of kPause after
// each pop and each launch. Kernel i stands at (i, 1, 0); the pieces wait at (0, 5, 0).
struct PopcornRig {
  explicit PopcornRig(int pieces) {
    manager = &world.AddTo<GameManager>("GameManager");
    manager->popSpeed = 0;
    auto& path = world.AddTo<SplinePath>("Path");
    path.points = {{0, 0, 0}, {0, 0, 100}};
    manager->pathManagers.push_back(Ref<SplinePath>(path));
    station = &world.Object("Station");
    pop = &world.Add<PopCronManager>(*station);
    fire = &Controller("Fire", {"Fire"});
    start = &Controller("Pot", {"Popcornstart", "Up", "Cooked", "Idle", "Restart"});
    rise = &Controller("Rise", {"Rise"});
    pop->fireAnim = fire;
    pop->popCorneStartAnim = start;
    pop->popCornRise = rise;
    bowl = &world.Object("Bowl", station);
    pop->bowl = bowl;
    pop->cornParent = world.Object("Tray", station);
    pop->cornGameObject = world.Object("Heap", bowl);
    left = &world.AddTo<ParticleEmitter>("SmokeLeft", station);
    right = &world.AddTo<ParticleEmitter>("SmokeRight", station);
    pop->smokeLeft = left;
    pop->smokeRight = right;
    pop->time = kPause;
    pop->popcornFlyTime = kPause;
    for (int i = 0; i < pieces; ++i) {
      GameObject& kernel = world.Object("Kernel", bowl);
      kernel.transform().SetPosition({static_cast<float>(i), 1, 0});
      pop->corns.push_back(Ref<GameObject>(kernel));
      GameObject& piece = world.Object("Piece" + std::to_string(i), station);
      piece.SetTag("popcorn");
      piece.transform().SetPosition({0, 5, 0});
      piece.SetActive(false);
      world.Add<RigidBody>(piece).useGravity = false;
      world.Add<SplineWalker>(piece).SetEnabled(false);
      world.Add<ApplyForce>(piece);
      pop->popCorn.push_back(Ref<GameObject>(piece));
      all.push_back(&piece);
    }
    world.Step(1, kDt);
  }
  AnimationController& Controller(const std::string& name, std::vector<std::string> params) {
    auto& c = world.AddTo<AnimationController>(name, station);
    for (auto& p : params) c.parameters[p] = false;
    return c;
  }
  int Shown() const {
    int n = 0;
    for (GameObject* p : all) n += p->activeSelf() ? 1 : 0;
    return n;
  }
  bool Forced(int i) const { return all[i]->GetComponent<ApplyForce>()->enabled(); }
  bool Walking(int i) const { return all[i]->GetComponent<SplineWalker>()->enabled(); }
  float Drag(int i) const { return all[i]->GetComponent<RigidBody>()->drag; }
  // What the detector does when piece i arrives.
  void Arrive(int i) {
    auto& detector = world.AddTo<PopCornDetector>("Detector");
    detector.manager = pop;
    auto& col = world.Add<SphereCollider>(*all[i]);
    detector.OnTriggerEnter(col);
  }

  TestWorld world;
  GameManager* manager;
  GameObject* station;
  PopCronManager* pop;
  AnimationController *fire, *start, *rise;
  GameObject* bowl;
  ParticleEmitter *left, *right;
  std::vector<GameObject*> all;
};

// N pieces: N - 1 pop, one every pause, each where its kernel stood, the kernel hidden; the
// lid's start is first asked for at pop (N - 55) / 2, rounded toward zero.
TEST(PopcornPopping, AllButTheLastPieceAndTheLidFromItsThreshold) {
  struct Case {
    int pieces;
    int firstStart;  // pop at which "Popcornstart" is first set
  };
  const Case cases[] = {{100, 22}, {57, 1}, {56, 0}, {55, 0}, {3, 0}, {1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pieces << " pieces");
    PopcornRig rig(c.pieces);
    rig.pop->PopCorns();
    int firstStart = -1;
    for (int pop = 0; pop < c.pieces - 1; ++pop) {
      ASSERT_EQ(rig.Shown(), pop + 1);
      EXPECT_TRUE(rig.all[pop]->activeSelf());
      EXPECT_FALSE(rig.pop->corns[pop]->activeSelf());
      EXPECT_EQ(rig.all[pop]->transform().position(), (Vec3{static_cast<float>(pop), 1, 0}));
      if (firstStart < 0 && rig.start->GetBool("Popcornstart")) firstStart = pop;
      rig.world.Step(kFrames, kDt);
    }
    rig.world.Step(3 * kFrames, kDt);
    EXPECT_EQ(firstStart, c.firstStart);
    EXPECT_EQ(rig.Shown(), c.pieces - 1);
    EXPECT_FALSE(rig.all.back()->activeSelf());
    EXPECT_EQ(rig.pop->pops(), c.pieces - 1);
    EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  }
}

// Asked twice, two routines walk the pieces from the first, and the pop count counts both.
TEST(PopcornPopping, TwiceRunsTwoRoutinesSideBySide) {
  PopcornRig rig(4);
  rig.pop->PopCorns();
  rig.world.Step(kFrames / 2, kDt);
  rig.pop->PopCorns();
  rig.world.Step(8 * kFrames, kDt);
  EXPECT_EQ(rig.Shown(), 3);
  EXPECT_EQ(rig.pop->pops(), 6);
}

// Fewer kernels than pieces to pop: the pop without a kernel is a reported fault that ends
// the routine, not a read past the list.
TEST(PopcornPopping, APieceWithoutItsKernelIsAFault) {
  PopcornRig rig(3);
  rig.pop->corns.pop_back();
  rig.pop->corns.pop_back();
  rig.pop->PopCorns();
  rig.world.Step(3 * kFrames, kDt);
  EXPECT_EQ(rig.Shown(), 1);
  EXPECT_EQ(rig.pop->pops(), 1);
  ASSERT_EQ(rig.world.faults.size(), 1u);
  EXPECT_EQ(rig.world.faults[0].field, "corns");
}

TEST(PopcornSmoke, PuffsLeftAndRightAndTheRiseFromTheThirdRight) {
  PopcornRig rig(2);
  rig.pop->PlayLeftSmoke();
  EXPECT_TRUE(rig.left->isPlaying());
  rig.pop->PlayRightSmoke();
  EXPECT_FALSE(rig.left->isPlaying());
  EXPECT_TRUE(rig.right->isPlaying());
  rig.pop->PlayRightSmoke();  // a right smoke already running goes on
  EXPECT_TRUE(rig.right->isPlaying());
  EXPECT_FALSE(rig.rise->GetBool("Rise"));
  rig.pop->PlayLeftSmoke();  // only the left one is left running
  EXPECT_TRUE(rig.left->isPlaying());
  EXPECT_FALSE(rig.right->isPlaying());
  EXPECT_FALSE(rig.rise->GetBool("Rise"));
  rig.pop->PlayRightSmoke();
  EXPECT_TRUE(rig.rise->GetBool("Rise"));
  rig.rise->SetBool("Rise", false);
  rig.pop->PlayRightSmoke();  // and every later one
  EXPECT_TRUE(rig.rise->GetBool("Rise"));
  EXPECT_EQ(rig.pop->smokeCount(), 4);
}

TEST(PopcornHooks, EachSetsItsParameters) {
  PopcornRig rig(2);
  rig.pop->SetFire();
  EXPECT_TRUE(rig.fire->GetBool("Fire"));
  rig.pop->CapMoveUp();
  rig.pop->CapRemove();
  rig.pop->StartPopcornStartAnim();
  EXPECT_TRUE(rig.start->GetBool("Up"));
  EXPECT_TRUE(rig.start->GetBool("Cooked"));
  EXPECT_TRUE(rig.start->GetBool("Popcornstart"));
  rig.pop->PopCornIdle();  // both smokes on, neither stopped first
  EXPECT_TRUE(rig.start->GetBool("Idle"));
  EXPECT_TRUE(rig.left->isPlaying());
  EXPECT_TRUE(rig.right->isPlaying());
  rig.pop->Bowl();
  EXPECT_FALSE(rig.bowl->activeSelf());
  GameObject& heap = *rig.pop->cornGameObject;
  heap.transform().SetPosition({3, 2, 1});
  rig.pop->BowlCornParentChange();
  EXPECT_EQ(heap.transform().parent(), &rig.pop->cornParent->transform());
  EXPECT_EQ(heap.transform().position(), (Vec3{3, 2, 1}));
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// Cooked: smoke and flame off, then one piece every pause on its path: walker on, no more
// throws, drag 5. A piece whose walker is gone is still taken, without the walker step.
TEST(PopcornLaunch, EachPieceInTurnGoesOnItsPath) {
  PopcornRig rig(3);
  rig.pop->SetFire();
  rig.pop->PlayLeftSmoke();
  rig.world.scene->Destroy(*rig.all[1]->GetComponent<SplineWalker>());
  rig.world.Step(1, kDt);
  rig.pop->PopcornCooked();
  EXPECT_FALSE(rig.fire->GetBool("Fire"));
  EXPECT_FALSE(rig.left->isPlaying());
  EXPECT_TRUE(rig.Walking(0));
  EXPECT_FALSE(rig.Forced(0));
  EXPECT_EQ(rig.Drag(0), 5);
  EXPECT_TRUE(rig.Forced(1));
  rig.world.Step(kFrames, kDt);
  EXPECT_FALSE(rig.Forced(1));
  EXPECT_EQ(rig.Drag(1), 5);
  EXPECT_TRUE(rig.Forced(2));
  rig.world.Step(kFrames, kDt);
  EXPECT_TRUE(rig.Walking(2));
  EXPECT_FALSE(rig.Forced(2));
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// The detector takes a piece off the list at once. Arrivals before the launch's position move
// the later pieces forward, so the launch passes over one piece for each: that piece keeps
// its throws and gets no walker start.
TEST(PopcornLaunch, ArrivalsBeforeItsPositionMakeItPassOverPieces) {
  PopcornRig rig(4);
  rig.pop->PopcornCooked();      // piece 0 now
  rig.world.Step(kFrames, kDt);  // piece 1 now
  rig.Arrive(0);
  EXPECT_EQ(rig.pop->popCorn.Count(), 3);
  EXPECT_EQ(rig.all[0]->GetComponent<SplineWalker>()->destroying(), true);
  rig.world.Step(2 * kFrames, kDt);  // positions 2 and 3 of a list of 3: piece 3, then the end
  EXPECT_TRUE(rig.Forced(2));
  EXPECT_FALSE(rig.Walking(2));
  EXPECT_EQ(rig.Drag(2), 0);
  EXPECT_FALSE(rig.Forced(3));
  EXPECT_TRUE(rig.Walking(3));
  EXPECT_EQ(rig.all[0]->GetComponent<SplineWalker>(), nullptr);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(PopcornDetector, IgnoresAnythingButPopcornAndTakesAPieceOnce) {
  PopcornRig rig(3);
  rig.all[1]->SetTag("Player");
  rig.Arrive(1);
  EXPECT_EQ(rig.pop->popCorn.Count(), 3);
  EXPECT_NE(LiveWalker(*rig.all[1]), nullptr);
  rig.all[1]->SetTag("popcorn");
  rig.Arrive(1);
  rig.world.Step(1, kDt);
  rig.Arrive(1);  // back in without a walker: nothing more to take
  ASSERT_EQ(rig.pop->popCorn.Count(), 2);
  EXPECT_EQ(rig.pop->popCorn[1].get(), rig.all[2]);
  EXPECT_EQ(LiveWalker(*rig.all[1]), nullptr);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// Switched off (the station deactivated) in the middle of popping, after one piece arrived:
// kernels back in the bowl where they began, the bowl shown, the controllers at rest, each
// listed piece hidden at the start with its throws back on and its walker off. The arrived
// piece, "Idle", the puff count and the smoke stay as they were; the popping stops.
TEST(PopcornReset, SwitchedOffPutsTheListedPiecesBack) {
  PopcornRig rig(5);
  rig.pop->PlayRightSmoke();
  rig.pop->PopCornIdle();
  rig.pop->SetFire();
  rig.pop->RisePopCorn();
  rig.pop->CapMoveUp();
  rig.pop->CapRemove();
  rig.start->SetBool("Restart", true);
  rig.pop->PopCorns();
  rig.world.Step(2 * kFrames + 4, kDt);  // three popped
  rig.pop->Bowl();
  rig.pop->corns[0]->transform().SetParent(nullptr, true);
  rig.pop->corns[1]->transform().SetPosition({9, 9, 9});
  rig.pop->PopcornCooked();  // piece 0 on its way
  rig.Arrive(0);
  rig.all[0]->transform().SetPosition({7, 0, 7});
  rig.pop->PopCornIdle();
  rig.station->SetActive(false);

  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Transform& kernel = rig.pop->corns[i]->transform();
    EXPECT_EQ(kernel.parent(), &rig.bowl->transform());
    EXPECT_EQ(kernel.position(), (Vec3{static_cast<float>(i), 1, 0}));
    EXPECT_EQ(rig.pop->corns[i]->activeSelf(), i >= 3);  // popped ones stay hidden
  }
  EXPECT_TRUE(rig.bowl->activeSelf());
  for (const char* p : {"Up", "Cooked", "Popcornstart", "Restart"})
    EXPECT_FALSE(rig.start->GetBool(p)) << p;
  EXPECT_TRUE(rig.start->GetBool("Idle"));
  EXPECT_FALSE(rig.fire->GetBool("Fire"));
  EXPECT_FALSE(rig.rise->GetBool("Rise"));
  EXPECT_EQ(rig.pop->smokeCount(), 1);
  for (int i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(rig.all[i]->activeSelf());
    EXPECT_EQ(rig.all[i]->transform().position(), (Vec3{0, 5, 0}));
    EXPECT_TRUE(rig.Forced(i));
    EXPECT_FALSE(rig.Walking(i));
  }
  EXPECT_TRUE(rig.all[0]->activeSelf());
  EXPECT_EQ(rig.all[0]->transform().position(), (Vec3{7, 0, 7}));

  rig.station->SetActive(true);  // the routines ended with the station
  rig.world.Step(4 * kFrames, kDt);
  EXPECT_EQ(rig.pop->pops(), 2);  // a pop counts once its pause is over: the third never was
  EXPECT_FALSE(rig.all[1]->activeSelf());
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// Only the component switched off, the station still shown: the popping stops all the same,
// and the smoke, which the reset leaves alone, goes on.
TEST(PopcornReset, DisablingTheComponentStopsThePoppingNotTheSmoke) {
  PopcornRig rig(5);
  rig.pop->PopCornIdle();
  rig.pop->PopCorns();
  rig.world.Step(kFrames + 2, kDt);
  rig.pop->SetEnabled(false);
  EXPECT_EQ(rig.Shown(), 0);
  rig.world.Step(4 * kFrames, kDt);
  EXPECT_EQ(rig.Shown(), 0);
  EXPECT_EQ(rig.pop->pops(), 1);
  EXPECT_TRUE(rig.left->isPlaying());
  EXPECT_TRUE(rig.right->isPlaying());
}

// A station switched off before its first frame has recorded nothing: nothing is moved to
// the zero position it would otherwise read.
TEST(PopcornReset, BeforeTheStartNothingIsMovedToZero) {
  PopcornRig rig(2);
  GameObject& fresh = rig.world.Object("Fresh");
  fresh.SetActive(false);
  auto& p = rig.world.Add<PopCronManager>(fresh);
  p.fireAnim = rig.fire;
  p.popCorneStartAnim = rig.start;
  p.popCornRise = rig.rise;
  p.bowl = rig.bowl;
  p.corns = rig.pop->corns;
  p.popCorn = rig.pop->popCorn;
  rig.pop->corns[0]->transform().SetPosition({4, 4, 4});
  fresh.SetActive(true);
  fresh.SetActive(false);  // in the same frame, before its start
  EXPECT_EQ(rig.pop->corns[0]->transform().position(), (Vec3{4, 4, 4}));
  EXPECT_EQ(rig.all[0]->transform().position(), (Vec3{0, 5, 0}));
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// The relay's operations, fired by clip events of its own object's controller, reach the
// station: CapMove raises the lid, PopCornIdle sets "Idle" and starts both smokes.
TEST(PopcornRelay, ClipEventsReachTheStation) {
  PopcornRig rig(2);
  GameObject& lid = rig.world.Object("Lid", rig.station);
  auto& relay = rig.world.Add<SetPopCornAnimatorClip>(lid);
  relay.setPopCornAnimatorClip = rig.pop;
  auto& clip = rig.world.Add<AnimationController>(lid);
  clip.states = {{"Open", 1, false, {{0.1f, "CapMove", {}}, {0.3f, "PopCornIdle", {}}}}};
  clip.defaultState = "Open";
  lid.SetActive(false);
  lid.SetActive(true);
  rig.world.Step(7, kDt);
  EXPECT_TRUE(rig.start->GetBool("Up"));
  EXPECT_FALSE(rig.start->GetBool("Idle"));
  rig.world.Step(14, kDt);
  EXPECT_TRUE(rig.start->GetBool("Idle"));
  EXPECT_TRUE(rig.left->isPlaying());
  EXPECT_TRUE(rig.right->isPlaying());
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

}  // namespace
}  // namespace sc::test
