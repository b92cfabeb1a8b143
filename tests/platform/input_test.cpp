// Keys by name and the difference between down this frame and held.
#include "platform/core/input.h"

#include <gtest/gtest.h>

namespace sc {
namespace {

TEST(Input, EveryKeyNameReadsBack) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    Key key = static_cast<Key>(k);
    std::string name = KeyName(key);
    // An empty name could not be read back, since "" must give no key.
    ASSERT_FALSE(name.empty()) << k;
    EXPECT_EQ(KeyFromName(name), key) << name;
  }
  struct Row {
    const char* name;
    Key key;
  } rows[] = {{"A", Key::A}, {"Z", Key::Z}, {"Alpha0", Key::Alpha0}, {"Alpha9", Key::Alpha9},
              {"Keypad3", Key::Keypad3}, {"Space", Key::Space}, {"Escape", Key::Escape},
              {"Return", Key::Return}, {"Right", Key::Right}};
  for (const Row& row : rows) EXPECT_EQ(KeyFromName(row.name), row.key) << row.name;
  // Names match whole and by case: "a" is not "A", "Alpha10" is not taken for a longer Alpha1, and
  // the key called Return has no second name.
  for (const char* bad : {"", "a", "Alpha10", "Keypad", "Enter", "AA"}) {
    EXPECT_FALSE(KeyFromName(bad).has_value()) << bad;
  }
}

TEST(Input, DownLastsOneFrameAndHeldLastsWhileFed) {
  Input in;
  // Press counts as both down and held in this frame; Hold counts as held only.
  in.Press(Key::B);
  in.Hold(Key::H);
  in.SetJoystick({0, 1});
  EXPECT_TRUE(in.GetKeyDown(Key::B));
  EXPECT_TRUE(in.GetKey(Key::B));
  EXPECT_FALSE(in.GetKeyDown(Key::H));
  EXPECT_TRUE(in.GetKey(Key::H));
  EXPECT_FALSE(in.GetKey(Key::M));
  EXPECT_EQ(in.joystick().y, 1);
  // A new frame forgets the held key and the joystick too, so both must be fed again each frame to
  // last.
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::B));
  EXPECT_FALSE(in.GetKey(Key::H));
  EXPECT_EQ(in.joystick().y, 0);
}

}  // namespace
}  // namespace sc
