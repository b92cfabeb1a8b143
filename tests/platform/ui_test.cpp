// UI: buttons raise their event list, images keep their fill in 0..1, and the fade and fill
// tweens target the label or image itself, so killing by target tells them from the moves of
// their object.
#include "platform/view/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs buttons, images, labels and their tweens in a small engine world and checks the results.
// The button tests load an event list from JSON, click, and read a text log that the counter
// component fills through a pointer; a counter whose pointer is still null writes nothing. The
// image and tween tests set a fill or start tweens, step the world by fixed times and compare
// numbers. Both fixtures set up their objects first and call Begin last, so a test body starts in
// a running world.
class ClickCounter : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void Count() { Note("Count"); }
  void CountBy(int n) { Note("CountBy " + std::to_string(n)); }
  void Boom() {
    // Noted before the throw, so the log proves that the entry ran although it ended in a fault.
    Note("Boom");
    throw SceneFault("the counter jammed");
  }

 private:
  void Note(const std::string& s) {
    if (log) log->push_back(s);
  }
};

// The event list in Wired finds its calls by these strings, so a name changed here must change
// there too.
void RegisterClickCounter(Registry& r) {
  r.Component<ClickCounter>("ClickCounter")
      .Op("Count", &ClickCounter::Count)
      .Op("CountBy", &ClickCounter::CountBy)
      .Op("Boom", &ClickCounter::Boom);
}

// A back button wired to a counter and to a panel it hides.
struct Wired {
  // Must stay the first member: the references below are initialised from it, in the order of
  // declaration.
  EngineWorld world{RegisterClickCounter};
  ClickCounter& counter = world.AddTo<ClickCounter>("Counter");
  GameObject& panel = world.Object("Panel");
  Button& button = world.AddTo<Button>("BackButton");
  std::vector<std::string> log;

  Wired() {
    counter.log = &log;
    Json counterRef = {{"ref", "Counter"}, {"component", "ClickCounter"}};
    // Boom stands second so that two entries follow it, one on the same component and one on
    // another object.
    Json list =
        Json::array({{{"target", counterRef}, {"call", "Count"}},
                     {{"target", counterRef}, {"call", "Boom"}},
                     {{"target", counterRef}, {"call", "CountBy"}, {"arg", 5}},
                     {{"target", {{"ref", "Panel"}}}, {"call", "SetActive"}, {"arg", false}}});
    SceneValueContext ctx(*world.scene);
    FieldTraits<EventList>::Load(button.onClick, list, ctx);
    // A mistake in the list shows here, not later as a log line that never came.
    EXPECT_THAT(ctx.problems(), IsEmpty());
    world.Begin();
  }
};

// ---- Buttons

TEST(Button, AClickRaisesItsListInOrderAndAFaultyEntryDoesNotStopTheRest) {
  Wired w;
  w.button.Click();
  w.world.Collect();
  EXPECT_THAT(w.log, ElementsAre("Count", "Boom", "CountBy 5"));
  EXPECT_FALSE(w.panel.activeSelf());
  ASSERT_EQ(w.world.faults.size(), 1u);
  EXPECT_EQ(w.world.faults[0].message, "the counter jammed");
  // The log doubles from three lines to six, so neither the fault nor the already hidden panel
  // takes an entry out of the list.
  w.button.Click();
  EXPECT_THAT(w.log, ElementsAre("Count", "Boom", "CountBy 5", "Count", "Boom", "CountBy 5"));
}

TEST(Button, AHiddenOrDisabledButtonCannotBeClicked) {
  for (bool hideObject : {true, false}) {
    SCOPED_TRACE(hideObject ? "object hidden" : "button disabled");
    Wired w;
    if (hideObject)
      w.button.gameObject().SetActive(false);
    else
      w.button.SetEnabled(false);
    w.button.Click();
    EXPECT_THAT(w.log, IsEmpty());
    // SetActive writes no log line, so the panel itself has to show that the last entry did not
    // run.
    EXPECT_TRUE(w.panel.activeSelf());
  }
}

TEST(Button, ClickIsAnOperationOfTheRegistry) {
  Wired w;
  RuntimeValueContext ctx(*w.world.scene);
  const OpInfo* click = w.world.registry.FindOp(w.world.registry.TypeOf<Button>(), "Click");
  ASSERT_NE(click, nullptr);
  // Click takes no arguments, hence the null pointer with a count of 0.
  click->call(w.button, nullptr, 0, ctx);
  EXPECT_THAT(w.log, ElementsAre("Count", "Boom", "CountBy 5"));
}

// ---- Images and labels

TEST(UiImage, FillStaysWithinZeroToOne) {
  struct Case {
    float given, expected;
  };
  // NaN compares false with every number, so a plain range check could let it through; it has to
  // end as 0.
  const Case cases[] = {{0.4f, 0.4f}, {1.5f, 1}, {-0.2f, 0},
                        {0, 0},       {1, 1},    {std::numeric_limits<float>::quiet_NaN(), 0}};
  EngineWorld w;
  auto& image = w.AddTo<UiImage>("Fill");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    image.SetFillAmount(c.given);
    EXPECT_EQ(image.fillAmount, c.expected);
  }
  auto& fromScene = w.AddTo<UiImage>("Other");
  // Writing the field goes round SetFillAmount, so the 3 must have become 1 by the time Begin
  // returns.
  fromScene.fillAmount = 3;
  w.Begin();
  EXPECT_EQ(fromScene.fillAmount, 1);
}

// A zone's fill image and its label, with their object also moving.
struct Hud {
  EngineWorld world;
  GameObject& zone = world.Object("Zone");
  UiImage& image = world.Add<UiImage>(zone);
  TextLabel& label = world.Add<TextLabel>(zone);
  Hud() {
    image.fillAmount = 0;
    label.color = {1, 1, 1, 1};
    world.Begin();
  }
};

TEST(UiTweens, FillAndFadeReachTheirEndInGameTime) {
  Hud h;
  FillTo(h.image, 0.8f, 1).SetEase(Ease::Linear);
  FadeText(h.label, 0, 1).SetEase(Ease::Linear);
  // Five steps of 0.1 are half of the one second: the fill is at 0.8 * 0.5 = 0.4 and the alpha at
  // 1 - 0.5 = 0.5.
  h.world.Step(5, 0.1);
  EXPECT_NEAR(h.image.fillAmount, 0.4f, 1e-4);
  EXPECT_NEAR(h.label.color.a, 0.5f, 1e-4);
  // This makes 1.1 seconds in all, so rounding in the summed steps cannot leave the tweens just
  // short of their end.
  h.world.Step(6, 0.1);
  EXPECT_FLOAT_EQ(h.image.fillAmount, 0.8f);
  EXPECT_FLOAT_EQ(h.label.color.a, 0);
  EXPECT_EQ(h.label.color.r, 1);  // only the alpha fades
}

TEST(UiTweens, AFillPastOneOrAnOvershootingEaseStaysWithinTheImagesRange) {
  Hud h;
  FillTo(h.image, 2, 1).SetEase(Ease::OutBack);
  // OutBack runs past its end value before it settles, so the range is checked after every step
  // and not only at the end.
  for (int i = 0; i < 12; ++i) {
    h.world.Step(1, 0.1);
    EXPECT_GE(h.image.fillAmount, 0);
    EXPECT_LE(h.image.fillAmount, 1);
  }
  EXPECT_EQ(h.image.fillAmount, 1);
}

TEST(UiTweens, KillingByTargetTellsTheImageAndLabelFromTheirObject) {
  struct Case {
    const char* name;
    bool killObject, killImage, killLabel;
    bool fillRuns, fadeRuns, moveRuns;
  };
  const Case cases[] = {
      {"Object", true, false, false, true, true, false},
      {"Image", false, true, false, false, true, true},
      {"Label", false, false, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hud h;
    TweenHandle fill = FillTo(h.image, 1, 1);
    TweenHandle fade = FadeText(h.label, 0, 1);
    TweenHandle move = h.world.scene->tweens().Move(h.zone.transform(), {0, 5, 0}, 1);
    h.world.Step(2, 0.1);
    // Taken just before the kill: a killed tween must leave exactly this value, neither jumping to
    // its end nor going back to its start.
    float fillNow = h.image.fillAmount;
    float alphaNow = h.label.color.a;
    if (c.killObject) h.world.scene->tweens().Kill(h.zone.handle());
    if (c.killImage) h.world.scene->tweens().Kill(h.image.handle());
    if (c.killLabel) h.world.scene->tweens().Kill(h.label.handle());
    EXPECT_EQ(fill.IsActive(), c.fillRuns);
    EXPECT_EQ(fade.IsActive(), c.fadeRuns);
    EXPECT_EQ(move.IsActive(), c.moveRuns);
    // Brings the time to 1.2 seconds, so a one-second tween that survived the kill has finished.
    h.world.Step(10, 0.1);
    EXPECT_EQ(h.image.fillAmount, c.fillRuns ? 1 : fillNow);
    EXPECT_EQ(h.label.color.a, c.fadeRuns ? 0 : alphaNow);
  }
}

TEST(UiTweens, ATweenOfADestroyedImageEndsSilently) {
  Hud h;
  TweenHandle fill = FillTo(h.image, 1, 1);
  h.world.Step(2, 0.1);
  h.world.scene->Destroy(h.image);
  // Only 0.4 of the tween's one second has passed by now, so it is inactive because its image is
  // gone, not because it ran out.
  h.world.Step(2, 0.1);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_THAT(h.world.faults, IsEmpty()) << h.world.FaultText();
}

}  // namespace
}  // namespace sc::test
