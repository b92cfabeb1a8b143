// Emitters that end and the puffs they hold: steady flow, single rounds, bursts, caps, and
// settings a scene may get wrong.
#include "platform/view/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "platform/view/particle_puffs.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

// Checks which puffs an emitter has alive at a given moment, and when the emitter itself counts as
// playing. LivePuffs gets the settings through the emitter and the moment as an argument, so its
// tests need no stepping of the world. The emitter's own tests step the world through an end and a
// replay, and write fields by their registered names as a scene would.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The defaults are a looping flow of ten puffs a second that live one second, so a case names only
// what differs. Designated initialisers must follow the order of these members.
struct Settings {
  float rate = 10, lifetime = 1, duration = 5;
  bool loop = true;
  std::vector<ParticleBurst> bursts = {};
  int maxParticles = 1000;
};

// Sets every field of Settings, so an emitter reused across cases keeps nothing from the one
// before.
void Apply(const Settings& s, ParticleEmitter& e) {
  e.rate = s.rate;
  e.lifetime = s.lifetime;
  e.duration = s.duration;
  e.loop = s.loop;
  e.bursts = List<ParticleBurst>(s.bursts.begin(), s.bursts.end());
  e.maxParticles = s.maxParticles;
}

// Counts and ages worked out by hand from the rule in particle_puffs.h.
TEST(ParticlePuffs, ThePuffsAliveAtAMoment) {
  // since is in seconds, while ages are fractions of a lifetime: 0.1 s into a life of 0.5 s is an
  // age of 0.2.
  struct Case {
    const char* name;
    Settings settings;
    double since;
    size_t count;
    float youngest, oldest;  // ages, when there are puffs
  };
  // Flow puffs are born at 0, 0.1, 0.2 and so on. At 0.55 that makes six, the oldest aged 0.55; at
  // 5.05 the ten born within the last second remain. A round of 0.5 s makes five, at 0 to 0.4, and
  // at 1.25 only those from 0.3 and 0.4 are left. A looped burst at 0.1 with a duration of 1 fires
  // again at 1.1, so at 1.2 both rounds are alive, 3 + 3 = 6.
  const Case cases[] = {
      {"LoopAtTheStart", {}, 0, 1, 0, 0},
      {"LoopHalfASecondIn", {}, 0.55, 6, 0.05f, 0.55f},
      {"LoopSteady", {}, 5.05, 10, 0.05f, 0.95f},
      {"RoundStillEmitting", {.duration = 0.5f, .loop = false}, 0.25, 3, 0.05f, 0.25f},
      {"RoundEmitted", {.duration = 0.5f, .loop = false}, 0.75, 5, 0.35f, 0.75f},
      {"RoundFading", {.duration = 0.5f, .loop = false}, 1.25, 2, 0.85f, 0.95f},
      {"RoundOver", {.duration = 0.5f, .loop = false}, 1.5, 0, 0, 0},
      {"BurstJustMade",
       {.rate = 0, .lifetime = 0.5f, .duration = 0.3f, .loop = false, .bursts = {{0, 12}}},
       0.1,
       12,
       0.2f,
       0.2f},
      {"BurstGone",
       {.rate = 0, .lifetime = 0.5f, .duration = 0.3f, .loop = false, .bursts = {{0, 12}}},
       0.6,
       0,
       0,
       0},
      {"BurstNotYet", {.rate = 0, .duration = 1, .bursts = {{0.1f, 3}}}, 0.05, 0, 0, 0},
      {"LoopedBurstFirstRound",
       {.rate = 0, .lifetime = 1.5f, .duration = 1, .bursts = {{0.1f, 3}}},
       0.5,
       3,
       0.4f / 1.5f,
       0.4f / 1.5f},
      {"LoopedBurstTwoRoundsAlive",
       {.rate = 0, .lifetime = 1.5f, .duration = 1, .bursts = {{0.1f, 3}}},
       1.2,
       6,
       0.1f / 1.5f,
       1.1f / 1.5f},
      {"LoopedBurstOldRoundGone",
       {.rate = 0, .lifetime = 1.5f, .duration = 1, .bursts = {{0.1f, 3}}},
       2.0,
       3,
       0.9f / 1.5f,
       0.9f / 1.5f},
      {"BurstPastTheDuration",
       {.rate = 0, .duration = 1, .loop = false, .bursts = {{1.5f, 3}}},
       1.7,
       0,
       0,
       0},
      {"BurstsAndFlow", {.duration = 2, .bursts = {{0, 4}, {0.5f, 2}}}, 0.6, 13, 0, 0.6f},
      {"CapKeepsTheYoungest", {.maxParticles = 4}, 5.05, 4, 0.05f, 0.35f},
      {"CapOnABurst", {.rate = 0, .bursts = {{0, 12}}, .maxParticles = 5}, 0.2, 5, 0.2f, 0.2f},
      {"NoneAllowed", {.maxParticles = 0}, 1, 0, 0, 0},
      {"CapAboveTheLimit", {.rate = 100000, .lifetime = 2, .maxParticles = 99999}, 3, 10000, 0, 1},
      {"BeforeTheStart", {}, -1, 0, 0, 0},
  };
  EngineWorld w;
  auto& e = w.AddTo<ParticleEmitter>("Puffs");
  std::vector<Puff> puffs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(c.settings, e);
    // The caller's cap of 1 << 20 is above every count in the table, so only the emitter's own
    // limits show.
    LivePuffs(e, c.since, 1 << 20, puffs);
    ASSERT_EQ(puffs.size(), c.count);
    // The ages in the limit's row are not checked, only its count. Wrapping the literal in
    // std::string compares the text and not the pointers.
    if (puffs.empty() || c.name == std::string("CapAboveTheLimit")) continue;
    // Searches for both ends, so the test does not depend on the order of the puffs.
    auto [young, old] = std::minmax_element(
        puffs.begin(), puffs.end(), [](const Puff& a, const Puff& b) { return a.age < b.age; });
    EXPECT_NEAR(young->age, c.youngest, 1e-4);
    EXPECT_NEAR(old->age, c.oldest, 1e-4);
  }
}

// The caller's cap (the viewer's per-emitter limit) keeps the youngest too; indices stay with
// their puffs from picture to picture.
TEST(ParticlePuffs, TheCallersCapAndStableIndices) {
  EngineWorld w;
  auto& e = w.AddTo<ParticleEmitter>("Puffs");
  Apply({.duration = 10, .loop = false}, e);
  std::vector<Puff> before, after;
  LivePuffs(e, 0.95, 3, before);
  ASSERT_EQ(before.size(), 3u);
  // Ten puffs are alive at 0.95, and the cap of 3 leaves those born at 0.7, 0.8 and 0.9, aged
  // about 0.25, 0.15 and 0.05.
  for (const Puff& p : before) EXPECT_LE(p.age, 0.25f);
  LivePuffs(e, 1.0, 100, after);
  for (const Puff& p : before) {
    auto same =
        std::find_if(after.begin(), after.end(), [&](const Puff& q) { return q.index == p.index; });
    ASSERT_NE(same, after.end());
    // The second moment is 0.05 s later and the lifetime is 1 s, so each age grows by 0.05.
    EXPECT_NEAR(same->age, p.age + 0.05f, 1e-4);
  }
}

TEST(ParticlePuffs, BrokenSettingsGiveNoPuffsOrFewNeverANumberThatIsNone) {
  // Covers NaN, negative and huge values. A rate of 1e30 times a lifetime of 1e30 is past what a
  // float can hold, and a burst of 1 << 30 asks for about a billion puffs.
  const Settings cases[] = {
      {.rate = kNaN},
      {.lifetime = kNaN},
      {.lifetime = -1},
      {.duration = kNaN, .loop = false},
      {.duration = -3, .loop = false, .bursts = {{0, 3}}},
      {.rate = 1e30f, .lifetime = 1e30f, .duration = 1e30f, .loop = false},
      {.rate = 0, .lifetime = 1e30f, .duration = 0, .bursts = {{0, 1 << 30}, {kNaN, 3}, {-1, -4}}},
      {.maxParticles = -5},
  };
  EngineWorld w;
  auto& e = w.AddTo<ParticleEmitter>("Puffs");
  std::vector<Puff> puffs;
  for (const Settings& s : cases) {
    Apply(s, e);
    for (double since : {0.0, 0.5, 3.0, 1e6}) {
      LivePuffs(e, since, 48, puffs);
      EXPECT_LE(puffs.size(), 48u);
      // NaN fails both comparisons, so this catches it along with ages out of range.
      for (const Puff& p : puffs) EXPECT_TRUE(p.age >= 0 && p.age <= 1) << p.age;
    }
  }
}

// Without loop an emitter reads as playing through its duration and its last puff's life,
// then not; Play starts it again then, but not while it plays.
TEST(ParticleEmitter, OneThatDoesNotLoopEndsAndPlaysAgain) {
  EngineWorld w;
  auto& e = w.AddTo<ParticleEmitter>("Puffs");
  Apply({.lifetime = 0.5f, .duration = 1, .loop = false}, e);
  w.Begin();
  ASSERT_TRUE(e.isPlaying());
  // 1.4 s in, just short of the 1 s duration plus the last puff's 0.5 s.
  w.Step(14, 0.1);
  EXPECT_TRUE(e.isPlaying());
  e.Play();
  // Still the first start: Play during play must not restart the clock.
  EXPECT_EQ(e.playingSince(), 0);
  // Brings the time to 1.6 s, past the end at 1.5, and the Play below starts from there.
  w.Step(2, 0.1);
  EXPECT_FALSE(e.isPlaying());
  e.Play();
  EXPECT_TRUE(e.isPlaying());
  EXPECT_NEAR(e.playingSince(), 1.6, 1e-9);
  e.loop = true;  // a looping one never ends by itself
  // Ten more seconds, far beyond the 1.5 s that ended the first run.
  w.Step(100, 0.1);
  EXPECT_TRUE(e.isPlaying());
  e.Stop();
  EXPECT_FALSE(e.isPlaying());
}

TEST(ParticleEmitter, TheSceneFormReadsTheNewFieldsWithTodaysDefaults) {
  EngineWorld w;
  auto& e = w.AddTo<ParticleEmitter>("Puffs");
  EXPECT_TRUE(e.loop);
  EXPECT_EQ(e.maxParticles, 1000);
  EXPECT_TRUE(e.bursts.empty());
  const TypeInfo& type = w.registry.TypeOf<ParticleEmitter>();
  SceneValueContext ctx(*w.scene);
  // A JSON list of records has to become a list of ParticleBurst, with both fields filled.
  type.FindField("bursts")->write(&e, Json::parse(R"([{"time": 0.2, "count": 7}])"), ctx);
  type.FindField("loop")->write(&e, false, ctx);
  type.FindField("duration")->write(&e, 0.4, ctx);
  type.FindField("maxParticles")->write(&e, 20, ctx);
  // One context collects the problems of all four writes, so a single check after the last is
  // enough.
  EXPECT_TRUE(ctx.problems().empty());
  // Ends the test on a wrong count, since the lines below index the first burst.
  ASSERT_EQ(e.bursts.Count(), 1);
  EXPECT_FLOAT_EQ(e.bursts[0].time, 0.2f);
  EXPECT_EQ(e.bursts[0].count, 7);
  EXPECT_FALSE(e.loop);
  EXPECT_FLOAT_EQ(e.duration, 0.4f);
  EXPECT_EQ(e.maxParticles, 20);
}

}  // namespace
}  // namespace sc::test
