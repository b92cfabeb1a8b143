// The order of a frame's Update calls: the order the components came into the scene, whatever
// was switched off and on before the frame or during it (by steps ahead of the switched one or
// behind it), checked against a plain list of all of them walked front to back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

class Switcher : public Component {
 public:
  void Update() override {
    log->push_back(index);
    // What this step switches, applied as it runs.
    for (auto [target, on] : std::exchange(switches, {})) target->SetEnabled(on);
  }
  int index = 0;
  std::vector<int>* log = nullptr;
  std::vector<std::pair<Switcher*, bool>> switches;
};

void RegisterSwitcher(Registry& r) {
  r.Component<Switcher>("Switcher");
}

TEST(PhaseOrder, UpdatesRunInJoinOrderWhateverIsSwitchedBeforeOrDuringTheFrame) {
  for (int size : {8, 300}) {  // the larger drops and merges back many switched off
    SCOPED_TRACE("components: " + std::to_string(size));
    EngineWorld world(RegisterSwitcher);
    std::vector<int> log;
    std::vector<Switcher*> all;
    for (int i = 0; i < size; ++i) {
      Switcher& s = world.Add<Switcher>(world.Object("S" + std::to_string(i)));
      s.index = i;
      s.log = &log;
      all.push_back(&s);
    }
    std::vector<bool> on(all.size(), true);
    std::mt19937 random(static_cast<unsigned>(size));
    auto any = [&] { return static_cast<int>(random() % all.size()); };
    for (int frame = 0; frame < 200; ++frame) {
      // Most switch off between frames, as a pool's copies do; some come back.
      for (int k = 0; k < size / 4 + 1; ++k) {
        int i = any();
        bool value = random() % 3 == 0;
        all[i]->SetEnabled(value);
        on[i] = value;
      }
      std::vector<std::vector<std::pair<int, bool>>> planned(all.size());
      for (int k = 0; k < size / 4 + 1; ++k) {
        int by = any(), target = any();
        bool value = random() % 2 == 0;
        planned[by].push_back({target, value});
        all[by]->switches.push_back({all[target], value});
      }
      // The plain list: every component in join order, each run if it is on when reached.
      std::vector<int> expected;
      for (size_t i = 0; i < all.size(); ++i) {
        if (!on[i]) continue;
        expected.push_back(static_cast<int>(i));
        for (auto [target, value] : planned[i]) on[target] = value;
      }
      log.clear();
      world.Step();
      for (Switcher* s : all) s->switches.clear();  // those that did not run
      ASSERT_EQ(log, expected) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace sc::test
