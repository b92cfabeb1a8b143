#include "autopilot/autopilot_keys.h"

#include <iterator>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace sc {

namespace {

struct TimedKey {
  double at;  // seconds of harvest time
  Key key;
};

// Demands pop out 5 s after their key: each gets 6 s before anything hides it.
constexpr TimedKey kShow[] = {
    {1, Key::Space},   {2, Key::Q},        {2.1, Key::Q},     {3, Key::Keypad1},
    {4, Key::P},       {5, Key::S},        {9, Key::Keypad2}, {15, Key::Alpha1},
    {16, Key::Alpha2}, {17, Key::Keypad3}, {23, Key::Space},  {24, Key::Q},
};

}  // namespace

bool KeyShow::done() const {
  return next_ >= std::size(kShow);
}

void KeyShow::BeforeFrame(Scene& scene, bool harvesting) {
  // The frame since the last look was in the fields if the autopilot was harvesting then.
  double now = scene.time().time;
  if (wasHarvesting_) harvestTime_ += now - lastLook_;
  lastLook_ = now;
  wasHarvesting_ = harvesting;
  if (!harvesting || done()) return;
  if (kShow[next_].at <= harvestTime_ + 1e-9) scene.input().Press(kShow[next_++].key);
}

}  // namespace sc
