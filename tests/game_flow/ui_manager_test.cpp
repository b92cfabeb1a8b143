// The harvest counters and their labels.
#include "game_flow/ui_manager.h"

#include <gtest/gtest.h>

#include "platform/view/ui.h"
#include "support/farm_parts.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Feeds crop codes to UiManager and checks each crop's counter and label: code 0 is sugar cane, 1
// is corn, and the other codes tried do nothing. Counters presets the labels to words, so a label
// that was never written can be told from one that shows 0.
struct Counters {
  Counters() {
    ui = &AddCounters(world);
    cane = ui->sugarCaneText.get();
    corn = ui->cornText.get();
    cane->text = "cane";
    corn->text = "corn";
    world.Step();
  }
  TestWorld world;
  UiManager* ui = nullptr;
  TextLabel* cane = nullptr;
  TextLabel* corn = nullptr;
};

TEST(UiManager, IsTheSceneInstance) {
  Counters c;
  EXPECT_EQ(UiManager::instance(*c.world.scene).get(), c.ui);
}

TEST(UiManager, EachUpdateAddsOneToItsCropOnly) {
  Counters c;
  for (int i = 0; i < 3; ++i) c.ui->UpdateText(0);
  EXPECT_EQ(c.ui->sugarCaneTextCounter, 3);
  EXPECT_EQ(c.cane->text, "3");
  EXPECT_EQ(c.ui->cornTextCounter, 0);
  EXPECT_EQ(c.corn->text, "corn");
  c.ui->UpdateText(1);
  EXPECT_EQ(c.corn->text, "1");
  EXPECT_EQ(c.cane->text, "3");
}

TEST(UiManager, CountsOnFromTheSceneValue) {
  Counters c;
  // The label still reads "corn" here, so 42 can only come from the counter, 41 plus one.
  c.ui->cornTextCounter = 41;
  c.ui->UpdateText(1);
  EXPECT_EQ(c.corn->text, "42");
}

TEST(UiManager, ClearingShowsZeroEvenWhenAlreadyZero) {
  Counters c;
  // The counter is already 0, so only the label changing from "corn" to "0" shows that clearing
  // writes the text regardless.
  c.ui->UpdateTextToZero(1);
  EXPECT_EQ(c.ui->cornTextCounter, 0);
  EXPECT_EQ(c.corn->text, "0");
  EXPECT_EQ(c.cane->text, "cane");
  c.ui->UpdateText(0);
  c.ui->UpdateText(0);
  c.ui->UpdateTextToZero(0);
  EXPECT_EQ(c.ui->sugarCaneTextCounter, 0);
  EXPECT_EQ(c.cane->text, "0");
}

TEST(UiManager, OtherCropCodesChangeNothing) {
  Counters c;
  for (int code : {2, 3, -1, 99}) {
    c.ui->UpdateText(code);
    c.ui->UpdateTextToZero(code);
  }
  EXPECT_EQ(c.ui->sugarCaneTextCounter, 0);
  EXPECT_EQ(c.ui->cornTextCounter, 0);
  EXPECT_EQ(c.cane->text, "cane");
  EXPECT_EQ(c.corn->text, "corn");
  EXPECT_TRUE(c.world.faults.empty()) << c.world.FaultText();
}

}  // namespace
}  // namespace sc::test
