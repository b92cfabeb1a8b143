// The farm's leaf puffs over cut crops: each is a short burst that ends, and one that comes
// round again in the pool plays again, however long the autopilot harvests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "autopilot/autopilot.h"
#include "harvest/particle_manager.h"
#include "harvest/particle_script.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/view/particles.h"
#include "run/runner.h"

namespace sc::test {
namespace {

TEST(FarmParticles, LeafPuffsAreShortBurstsThatEndAndComeAgain) {
  RunOptions options;
  options.scene = FarmScene();
  options.settings = ":memory:";
  options.seconds = 160;  // past 24 cuts, so pool copies come round again
  options.dt = 0.05;
  std::ostringstream messages;
  Runner runner(GameRegistry(), options, messages);
  Autopilot pilot;
  int mostAtOnce = 0, starts = 0;
  double longest = 0;
  std::map<const ParticleEmitter*, double> playingSince;
  runner.SetBeforeFrame([&](Scene& s, int64_t) {
    pilot.BeforeFrame(s);
    const ParticleManager* pm = ParticleManager::instance(s).get();
    if (!pm) return;
    int playing = 0;
    for (const Ref<particleScript>& leaf : pm->_spawnedleaveParticless) {
      const auto* e = leaf->gameObject().GetComponent<ParticleEmitter>();
      ASSERT_NE(e, nullptr);
      if (!e->isPlaying()) {
        playingSince.erase(e);
        continue;
      }
      ++playing;
      auto [at, fresh] = playingSince.try_emplace(e, s.time().time);
      starts += fresh;
      longest = std::max(longest, s.time().time - at->second);
    }
    mostAtOnce = std::max(mostAtOnce, playing);
  });
  ASSERT_TRUE(runner.Start()) << messages.str();
  while (!runner.finished()) runner.Advance();
  EXPECT_EQ(runner.faults(), 0);
  EXPECT_GT(starts, 24);     // every cut, copies reused included
  EXPECT_LE(longest, 0.95);  // a 0.3 s burst whose puffs live 0.6 s
  EXPECT_LE(mostAtOnce, 4);
  EXPECT_GE(mostAtOnce, 1);
  runner.Finish();
}

}  // namespace
}  // namespace sc::test
