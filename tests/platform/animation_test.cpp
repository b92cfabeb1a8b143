// Animation controllers: transitions on parameters and exit time, clip events once per pass
// (also across frames that jump over them, and on every loop), the enable flag, faults, and the
// scene form of the controller's fields.
#include "platform/animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/value_context.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The receiver of clip events: writes each call it gets, and can run a hook after one.
class ClipProbe : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  // Runs inside the clip event's call, after the log entry, so a test can change the controller in
  // the middle of a pass.
  std::function<void(const std::string&)> hook;

  void A() { Note("A"); }
  void B() { Note("B"); }
  void C() { Note("C"); }
  void Take(int n) { Note("Take " + std::to_string(n)); }
  // Logs before it throws, so the log proves that the call arrived even though it ended in a
  // fault.
  void Fail() {
    Note("Fail");
    throw SceneFault("the swing broke");
  }

 private:
  void Note(const std::string& call) {
    if (log) log->push_back(call);
    if (hook) hook(call);
  }
};

void RegisterClipProbe(Registry& r) {
  r.Component<ClipProbe>("ClipProbe")
      .Op("A", &ClipProbe::A)
      .Op("B", &ClipProbe::B)
      .Op("C", &ClipProbe::C)
      .Op("Take", &ClipProbe::Take)
      .Op("Fail", &ClipProbe::Fail);
}

AnimationEvent Ev(float time, std::string call, std::optional<Json> arg = std::nullopt) {
  return {time, std::move(call), std::move(arg)};
}

AnimationState St(std::string name, float length, bool loop,
                  std::vector<AnimationEvent> events = {}) {
  return {std::move(name), length, loop, std::move(events)};
}

// One object with a controller and the probe that its clip events reach.
struct Rig {
  // The world comes first because the references below are made from it during initialisation, in
  // the order of declaration. The controller and the probe sit on the same object, which is where
  // clip events look for their receiver.
  EngineWorld world{RegisterClipProbe};
  GameObject& hero = world.Object("Hero");
  AnimationController& anim = world.Add<AnimationController>(hero);
  ClipProbe& probe = world.Add<ClipProbe>(hero);
  std::vector<std::string> log;

  Rig() { probe.log = &log; }
  const Registry& registry() const { return world.registry; }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(log.begin(), log.end(), call));
  }
};

// ---- Transitions on parameters

struct ParamCase {
  const char* name;
  std::vector<std::pair<std::string, bool>> set;
  const char* expected;
};
void PrintTo(const ParamCase& c, std::ostream* os) {
  *os << c.name;
}

class ParameterTransitions : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParameterTransitions, TheFirstTransitionWhoseConditionsAllHoldFiresInTheSameFrame) {
  Rig r;
  r.anim.parameters = {{"Attack", false}, {"Run", false}, {"Jump", false}};
  r.anim.states = {St("Idle", 1, true), St("Attack", 1, true), St("Dash", 1, true),
                   St("Run", 1, true)};
  // The order in the list is the priority: with Attack and Run both true, Attack wins as the
  // earlier entry. Dash stands before Run, since Run alone satisfies the third entry and Dash
  // would never be reached with both set. The -1 means no exit time.
  r.anim.transitions = {{"Idle", "Attack", {{"Attack", true}}, -1},
                        {"Idle", "Dash", {{"Run", true}, {"Jump", true}}, -1},
                        {"Idle", "Run", {{"Run", true}}, -1},
                        {"Attack", "Idle", {{"Attack", false}}, -1}};
  r.world.Step();
  ASSERT_EQ(r.anim.state(), "Idle");
  for (auto& [name, value] : GetParam().set) r.anim.SetBool(name, value);
  r.world.Step();
  EXPECT_EQ(r.anim.state(), GetParam().expected);
  EXPECT_THAT(r.world.faults, IsEmpty()) << r.world.FaultText();
}

INSTANTIATE_TEST_SUITE_P(
    Animation, ParameterTransitions,
    ::testing::Values(ParamCase{"NothingSet", {}, "Idle"},
                      ParamCase{"OneCondition", {{"Attack", true}}, "Attack"},
                      ParamCase{"FalseIsNoChange", {{"Attack", false}}, "Idle"},
                      ParamCase{"BothConditionsOfDash", {{"Run", true}, {"Jump", true}}, "Dash"},
                      ParamCase{"HalfOfDashIsNotEnough", {{"Jump", true}}, "Idle"},
                      ParamCase{"OnlyRun", {{"Run", true}}, "Run"},
                      ParamCase{
                          "EarlierTransitionWins", {{"Attack", true}, {"Run", true}}, "Attack"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Animation, ClearingTheParameterTakesTheWayBack) {
  Rig r;
  r.anim.parameters = {{"Attack", false}};
  r.anim.states = {St("Idle", 1, true), St("Attack", 1, true)};
  r.anim.transitions = {{"Idle", "Attack", {{"Attack", true}}, -1},
                        {"Attack", "Idle", {{"Attack", false}}, -1}};
  r.anim.SetBool("Attack", true);
  r.world.Step();
  EXPECT_EQ(r.anim.state(), "Attack");
  r.world.Step(3);
  EXPECT_EQ(r.anim.state(), "Attack");  // held while the parameter holds
  r.anim.SetBool("Attack", false);
  r.world.Step();
  EXPECT_EQ(r.anim.state(), "Idle");
}

TEST(Animation, AtMostOneTransitionPerFrameSoACycleCannotSpin) {
  Rig r;
  r.anim.states = {St("A", 1, true), St("B", 1, true), St("C", 1, true)};
  // No conditions and no exit time means that each transition is ready at once. The first step
  // enters A and already leaves it for B; following every ready transition within one frame would
  // go round for ever.
  r.anim.transitions = {{"A", "B", {}, -1}, {"B", "C", {}, -1}, {"C", "A", {}, -1}};
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    r.world.Step();
    seen.push_back(r.anim.state());
  }
  EXPECT_THAT(seen, ElementsAre("B", "C", "A", "B"));
}

// ---- Exit time

struct ExitCase {
  const char* name;
  float exitTime;
  int goBeforeFrame;  // 0: never
  int switchFrame;    // 0: not within the run
};
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

class ExitTime : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitTime, WaitsForTheTimeSinceEnteringAsWellAsTheParameters) {
  const ExitCase& c = GetParam();
  Rig r;
  r.anim.parameters = {{"Go", false}};
  r.anim.states = {St("A", 1, true), St("B", 1, true)};
  r.anim.transitions = {{"A", "B", {{"Go", true}}, c.exitTime}};
  int switched = 0;
  // 25 frames of 0.1 s cover 2.5 s, enough for the longest wait. The parameter is set before the
  // step, so that frame already sees it: with an exit time of 0.5 and the parameter set before
  // frame 1 the switch comes in frame 5, and set before frame 8 it comes in frame 8.
  for (int frame = 1; frame <= 25 && !switched; ++frame) {
    if (frame == c.goBeforeFrame) r.anim.SetBool("Go", true);
    r.world.Step(1, 0.1);
    if (r.anim.state() == "B") switched = frame;
  }
  EXPECT_EQ(switched, c.switchFrame);
}

// An exit time of 1.5 on a clip of length 1 switches in frame 15, so the wait does not wrap with
// the loop.
INSTANTIATE_TEST_SUITE_P(Animation, ExitTime,
                         ::testing::Values(ExitCase{"ParameterEarlyWaitsForExitTime", 0.5f, 1, 5},
                                           ExitCase{"ParameterLateGoesAtOnce", 0.5f, 8, 8},
                                           ExitCase{"NoExitTime", -1, 3, 3},
                                           ExitCase{"ZeroExitTime", 0, 1, 1},
                                           ExitCase{"ExitTimeLongerThanTheLoop", 1.5f, 1, 15},
                                           ExitCase{"ParameterNeverSet", 0.5f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Animation, ExitTimeCountsFromTheLatestEntry) {
  Rig r;
  r.anim.states = {St("A", 1, true), St("B", 1, true)};
  r.anim.transitions = {{"A", "B", {}, 0.5f}};
  // 0.4 s, then Play, then 0.4 s again: 0.8 s in all is past the exit time, but only 0.4 s have
  // passed since the latest entry. One more frame makes it 0.5.
  r.world.Step(4, 0.1);
  r.anim.Play("A");  // entered afresh: the wait starts again
  r.world.Step(4, 0.1);
  EXPECT_EQ(r.anim.state(), "A");
  r.world.Step(1, 0.1);
  EXPECT_EQ(r.anim.state(), "B");
}

// ---- Clip events

struct PassCase {
  const char* name;
  double dt;
  int frames;
};
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

class ClipEventPasses : public ::testing::TestWithParam<PassCase> {};

// A looping swing of 1 s with events at 0, 0.25 and 0.75 s (listed out of order): after T
// seconds each event has fired once for every time e + k (k = 0, 1, ...) up to T, whatever the
// frame length, so none is lost when a frame jumps past it and none fires twice.
TEST_P(ClipEventPasses, EachEventFiresOncePerPass) {
  const PassCase& c = GetParam();
  Rig r;
  r.anim.states = {St("Swing", 1, true, {Ev(0.75f, "C"), Ev(0, "A"), Ev(0.25f, "B")})};
  r.world.Step(c.frames, c.dt);
  double total = c.dt * c.frames;
  // A firing at e + k counts once the total has reached it. For 150 frames of 1/60 s the total is
  // 2.5, giving floor(2.5) + 1 = 3 for A, floor(2.25) + 1 = 3 for B and floor(1.75) + 1 = 2 for C.
  // The 1e-6 keeps a total that is a rounding error short from losing a firing.
  auto passes = [&](double e) { return static_cast<int>(std::floor(total - e + 1e-6)) + 1; };
  EXPECT_EQ(r.Count("A"), passes(0));
  EXPECT_EQ(r.Count("B"), passes(0.25));
  EXPECT_EQ(r.Count("C"), passes(0.75));
}

// Frames that end on a loop end are the delicate case: after 3 frames of 1 s the event at 0 has
// fired 4 times, as the fourth pass starts at 3.0 itself.
INSTANTIATE_TEST_SUITE_P(Animation, ClipEventPasses,
                         ::testing::Values(PassCase{"SmallFrames", 1.0 / 60, 150},
                                           PassCase{"TenthFrames", 0.1, 25},
                                           PassCase{"FramesJumpOverEvents", 0.5, 5},
                                           PassCase{"OddFrames", 0.3, 9},
                                           PassCase{"FramesOnLoopEnds", 1.0, 3},
                                           PassCase{"OneFrameOverSeveralLoops", 2.5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Animation, AFrameOverSeveralLoopsFiresInTimeOrder) {
  Rig r;
  r.anim.states = {St("Swing", 1, true, {Ev(0.75f, "C"), Ev(0, "A"), Ev(0.25f, "B")})};
  r.world.Step(1, 2.5);
  // The order is by time within each pass and not by place in the list, where C comes first. Two
  // full passes take 2 s; the remaining 0.5 s reaches A and B of the third and is what stateTime
  // shows.
  EXPECT_THAT(r.Take(), ElementsAre("A", "B", "C", "A", "B", "C", "A", "B"));
  EXPECT_NEAR(r.anim.stateTime(), 0.5, 1e-6);
}

struct OnceCase {
  const char* name;
  double dt;
};
void PrintTo(const OnceCase& c, std::ostream* os) {
  *os << c.name;
}

class NonLoopingState : public ::testing::TestWithParam<OnceCase> {};

// Events at 0.5, at the length and past it each fire once, then the clip holds its last frame;
// Play enters it again from the start.
TEST_P(NonLoopingState, FiresEachEventOnceAndHoldsItsLastFrame) {
  Rig r;
  r.anim.states = {St("Once", 1, false, {Ev(0.5f, "A"), Ev(1, "B"), Ev(3, "C")})};
  // 4 s go past the end of the clip by 3 s, either in many frames or in a single one; stateTime
  // must stop at the length 1, and further frames must not fire anything again.
  r.world.RunFor(4, GetParam().dt);
  EXPECT_THAT(r.Take(), ElementsAre("A", "B", "C"));
  EXPECT_FLOAT_EQ(r.anim.stateTime(), 1);
  EXPECT_EQ(r.anim.state(), "Once");
  r.anim.Play("Once");
  r.world.RunFor(4, GetParam().dt);
  EXPECT_THAT(r.Take(), ElementsAre("A", "B", "C"));
}

INSTANTIATE_TEST_SUITE_P(Animation, NonLoopingState,
                         ::testing::Values(OnceCase{"SmallFrames", 1.0 / 60},
                                           OnceCase{"OneBigFrame", 4.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Animation, EventsAtZeroFireOnEntryAndAfterATransition) {
  Rig r;
  r.anim.parameters = {{"Attack", false}};
  r.anim.states = {St("Idle", 1, true, {Ev(0, "A")}), St("Attack", 0.5f, false, {Ev(0, "B")})};
  r.anim.transitions = {{"Idle", "Attack", {{"Attack", true}}, -1}};
  r.world.Step(1, 0.1);
  EXPECT_THAT(r.Take(), ElementsAre("A"));
  r.anim.SetBool("Attack", true);
  // The transition is taken after Idle has advanced, so Attack's event at 0 waits for the next
  // frame.
  r.world.Step(1, 0.1);  // Idle moves on and leaves
  EXPECT_THAT(r.Take(), IsEmpty());
  r.world.Step(1, 0.1);
  EXPECT_THAT(r.Take(), ElementsAre("B"));
}

TEST(Animation, ZeroLengthLoopFiresOncePerEntryInsteadOfForEver) {
  Rig r;
  r.anim.states = {St("Blink", 0, true, {Ev(0, "A"), Ev(0.5f, "B")})};
  r.world.Step(10, 0.1);
  EXPECT_THAT(r.Take(), ElementsAre("A", "B"));
}

TEST(Animation, TinyLoopUnderAHugeFrameFiresABoundedNumberOfTimes) {
  Rig r;
  r.anim.states = {St("Buzz", 1e-6f, true, {Ev(0, "A")})};
  // A frame of 1000 s holds about a billion passes of 1e-6 s. Firing them all would stall the
  // frame, so the test wants at least one call and no more than 64.
  r.world.Step(1, 1000.0);
  EXPECT_GE(r.Count("A"), 1);
  EXPECT_LE(r.Count("A"), 64);
}

// ---- Receivers and arguments

TEST(Animation, EventsReachTheFirstComponentOfTheObjectWithThatOperation) {
  Rig r;
  std::vector<std::string> second;
  // Added after the rig's probe on the same object; since the first match takes the call, this one
  // must stay silent. The probe on Bystander has the operation too but is on another object.
  ClipProbe& other = r.world.Add<ClipProbe>(r.hero);
  other.log = &second;
  std::vector<std::string> elsewhere;
  r.world.Add<ClipProbe>(r.world.Object("Bystander")).log = &elsewhere;
  r.anim.states = {St("Swing", 1, false, {Ev(0.1f, "Take", Json(3)), Ev(0.2f, "A", Json(5))})};
  r.world.Step(5, 0.1);
  // The argument reaches an operation that takes one; one that takes none ignores it.
  EXPECT_THAT(r.Take(), ElementsAre("Take 3", "A"));
  EXPECT_THAT(second, IsEmpty());
  EXPECT_THAT(elsewhere, IsEmpty());
  EXPECT_THAT(r.world.faults, IsEmpty()) << r.world.FaultText();
}

TEST(Animation, ABrokenEventIsReportedAndTheOthersStillFire) {
  Rig r;
  // The step below goes through 0.5 s in five frames, past all four events. Fail is logged before
  // it throws, Missing has no operation to call, and Take with a text does not get as far as its
  // log entry, which leaves Fail and B in the log and three faults.
  r.anim.states = {
      St("Swing", 1, false,
         {Ev(0.1f, "Fail"), Ev(0.2f, "Missing"), Ev(0.3f, "B"), Ev(0.4f, "Take", Json("three"))})};
  r.world.Step(5, 0.1);
  EXPECT_THAT(r.Take(), ElementsAre("Fail", "B"));
  ASSERT_EQ(r.world.faults.size(), 3u) << r.world.FaultText();
  // A fault from the receiver carries the receiver's component name, while an operation that
  // cannot be found is laid to the controller, with the path to the event: the second event of the
  // first state.
  EXPECT_EQ(r.world.faults[0].component, "ClipProbe");
  EXPECT_EQ(r.world.faults[0].message, "the swing broke");
  EXPECT_EQ(r.world.faults[1].object, "Hero");
  EXPECT_EQ(r.world.faults[1].component, "AnimationController");
  EXPECT_EQ(r.world.faults[1].field, "states[0].events[1].call");
  EXPECT_THAT(r.world.faults[1].message, ::testing::HasSubstr("\"Missing\""));
  EXPECT_EQ(r.world.faults[2].component, "ClipProbe");  // a text where a number belongs
}

TEST(Animation, AnEventThatLeavesTheStateOrStopsTheControllerEndsThePass) {
  struct Case {
    const char* name;
    std::function<void(AnimationController&)> act;
    std::vector<std::string> fired;
  };
  std::vector<Case> cases = {
      {"PlayAnotherState", [](AnimationController& a) { a.Play("Other"); }, {"A", "C"}},
      {"DisableTheController", [](AnimationController& a) { a.SetEnabled(false); }, {"A"}},
      {"HideTheObject", [](AnimationController& a) { a.gameObject().SetActive(false); }, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.anim.states = {St("Swing", 1, false, {Ev(0.1f, "A"), Ev(0.2f, "B")}),
                     St("Other", 1, false, {Ev(0, "C")})};
    // The hook runs while the controller is still working through the frame's events, so each act
    // changes the controller from inside its own pass.
    r.probe.hook = [&](const std::string& call) {
      if (call == "A") c.act(r.anim);
    };
    r.world.Step(1, 0.5);  // one frame over both events of Swing
    // A second frame shows that B is not merely late, and leaves time for C of the newly entered
    // state to fire.
    r.world.Step(1, 0.5);
    EXPECT_EQ(r.Take(), c.fired);
  }
}

// ---- Enable flag

TEST(Animation, ADisabledOrHiddenControllerNeitherAdvancesNorFiresNorTransitions) {
  struct Case {
    const char* name;
    std::function<void(AnimationController&, bool)> show;
  };
  std::vector<Case> cases = {
      {"ComponentDisabled", [](AnimationController& a, bool on) { a.SetEnabled(on); }},
      {"ObjectInactive", [](AnimationController& a, bool on) { a.gameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.anim.parameters = {{"Go", false}};
    r.anim.states = {St("Walk", 1, true, {Ev(0.5f, "A")}), St("Stop", 1, true)};
    r.anim.transitions = {{"Walk", "Stop", {{"Go", true}}, -1}};
    r.world.Step(3, 0.1);
    c.show(r.anim, false);
    // This would send a running controller to Stop in the next frame; ten frames without the move
    // show that transitions are halted too, not only time and events.
    r.anim.SetBool("Go", true);
    r.world.Step(10, 0.1);
    EXPECT_THAT(r.Take(), IsEmpty());
    EXPECT_EQ(r.anim.state(), "Walk");
    EXPECT_NEAR(r.anim.stateTime(), 0.3, 1e-6);
    // Enabled again, it goes on from where it stood.
    r.anim.SetBool("Go", false);
    // Go has been cleared first, or the controller would leave for Stop. From 0.3 two frames of
    // 0.1 s reach 0.5 and fire A; the 1 s spent disabled or inactive does not count.
    c.show(r.anim, true);
    r.world.Step(2, 0.1);
    EXPECT_THAT(r.Take(), ElementsAre("A"));
    EXPECT_NEAR(r.anim.stateTime(), 0.5, 1e-6);
  }
}

TEST(Animation, TheSystemForgetsDestroyedAndDisabledControllers) {
  Rig r;
  r.anim.states = {St("Loop", 1, true)};
  GameObject& other = r.world.Object("Other");
  auto& second = r.world.Add<AnimationController>(other);
  second.states = {St("Loop", 1, true)};
  r.world.Step();
  auto& system = r.world.scene->System<AnimationSystem>();
  EXPECT_EQ(system.count(), 2u);
  r.anim.SetEnabled(false);
  EXPECT_EQ(system.count(), 1u);
  r.anim.SetEnabled(true);
  r.world.scene->Destroy(other);
  r.world.Step(2, 0.1);
  EXPECT_EQ(system.count(), 1u);
  // One default step of 1/60 s and two of 0.1 s; being disabled and enabled again between frames
  // cost the first controller no time.
  EXPECT_NEAR(r.anim.stateTime(), 0.2 + 1.0 / 60, 1e-6);
}

// ---- Faults

TEST(Animation, PlayOfAnUnknownStateIsAFaultAndChangesNothing) {
  Rig r;
  r.anim.states = {St("Idle", 1, true)};
  r.world.Step();
  EXPECT_THROW(r.anim.Play("Jerk"), SceneFault);
  EXPECT_EQ(r.anim.state(), "Idle");
}

TEST(Animation, SceneMistakesAreReportedOnceAndTheControllerCarriesOn) {
  Rig r;
  r.anim.defaultState = "Nowhere";
  r.anim.parameters = {{"Attack", false}};
  r.anim.states = {St("Idle", 1, true)};
  r.anim.transitions = {{"Idle", "Gone", {}, -1}};
  // Three frames over the same mistakes must give one report for each mistake, not one per frame.
  r.world.Step(3);
  r.anim.SetBool("Atack", true);  // misspelt: reported, and kept
  // Two faults come from the scene data and one from SetBool. The last is raised outside a step,
  // so Collect is called before the list is read.
  ASSERT_EQ(r.world.scene->faultCount(), 3u);
  r.world.Collect();
  EXPECT_EQ(r.anim.state(), "Idle");  // the first state stands in for the unknown default
  std::vector<std::string> fields;
  for (const FaultRecord& f : r.world.faults) fields.push_back(f.field);
  EXPECT_THAT(fields, ElementsAre("defaultState", "transitions[0]", "parameters"));
  EXPECT_TRUE(r.anim.GetBool("Atack"));
  EXPECT_FALSE(r.anim.GetBool("Attack"));
}

// ---- Scene form

class NoPaths : public ReadContext {
 public:
  explicit NoPaths(const Registry& r) : registry_(&r) {}
  const Registry& registry() const override { return *registry_; }
  // Answers null for every handle, which is enough here because the fields read back hold names,
  // numbers and flags but no references to objects.
  Json PathOf(Handle, SlotTable::Kind) const override { return nullptr; }

 private:
  const Registry* registry_;
};

TEST(Animation, FieldsReadFromTheSceneFormAndReadBack) {
  Rig r;
  const TypeInfo& type = r.registry().TypeOf<AnimationController>();
  SceneValueContext ctx(*r.world.scene);
  Json scene = {
      {"parameters", {{"Attack", false}, {"Fire", true}}},
      {"defaultState", "Idle"},
      {"states",
       Json::array({{{"name", "Idle"}, {"length", 2}, {"loop", true}},
                    {{"name", "Swing"},
                     {"length", 0.5},
                     {"loop", false},
                     {"events", Json::array({{{"time", 0.1}, {"call", "Take"}, {"arg", 2}},
                                             {{"time", 0.4}, {"call", "B"}}})}}})},
      {"transitions",
       Json::array({{{"from", "Idle"}, {"to", "Swing"}, {"when", {{"Attack", true}}}},
                    {{"from", "Swing"}, {"to", "Idle"}, {"exitTime", 0.5}}})}};
  // Writes each key through its registered field. The result of FindField is used unchecked, so
  // every key in the JSON must be a field of the controller.
  for (auto it = scene.begin(); it != scene.end(); ++it) {
    type.FindField(it.key())->write(&r.anim, it.value(), ctx);
  }
  ASSERT_THAT(ctx.problems(), IsEmpty());
  ASSERT_EQ(r.anim.states.size(), 2u);
  EXPECT_EQ(r.anim.states[1].events[0].arg, Json(2));
  EXPECT_FALSE(r.anim.states[1].events[1].arg.has_value());
  EXPECT_EQ(r.anim.transitions[1].exitTime, 0.5f);
  EXPECT_EQ(r.anim.transitions[0].exitTime, -1);  // not given: none

  r.anim.SetBool("Attack", true);
  // The first frame goes from Idle to Swing; the second runs Swing from 0 to 0.25 and passes the
  // event at 0.1 but not the one at 0.4.
  r.world.Step(1, 0.25);
  r.world.Step(1, 0.25);
  EXPECT_THAT(r.Take(), ElementsAre("Take 2"));

  NoPaths read(r.registry());
  EXPECT_EQ(type.FindField("parameters")->read(&r.anim, read),
            Json({{"Attack", true}, {"Fire", true}}));
  EXPECT_EQ(type.FindProperty("state")->read(&r.anim, "", read, nullptr), Json("Swing"));
  EXPECT_EQ(type.FindField("states")->read(&r.anim, read)[1]["events"][0]["arg"], Json(2));
}

TEST(Animation, WrongKindsInTheSceneFormAreProblemsWithTheirPath) {
  struct Case {
    const char* field;
    Json value;
    const char* path;
  };
  // Covers a wrong value type, a wrong container and an unknown key, speed. In the last row only
  // the text under when is a problem: the left-out to is not.
  std::vector<Case> cases = {
      {"parameters", {{"Attack", 1}}, "parameters.Attack"},
      {"parameters", Json::array({"Attack"}), "parameters"},
      {"states", Json::array({{{"name", "Idle"}, {"length", "long"}}}), "states[0].length"},
      {"states", Json::array({{{"name", "Idle"}, {"speed", 2}}}), "states[0].speed"},
      {"transitions", Json::array({{{"from", "A"}, {"when", {{"Go", "yes"}}}}}),
       "transitions[0].when.Go"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Rig r;
    SceneValueContext ctx(*r.world.scene);
    // Puts the field's name in front of the paths reported during write, so that a problem reads
    // states[0].length and not just the part inside the field.
    PathScope scope(ctx, std::string(c.field));
    r.registry().TypeOf<AnimationController>().FindField(c.field)->write(&r.anim, c.value, ctx);
    ASSERT_EQ(ctx.problems().size(), 1u);
    EXPECT_EQ(ctx.problems()[0].path, c.path);
  }
}

}  // namespace
}  // namespace sc::test
