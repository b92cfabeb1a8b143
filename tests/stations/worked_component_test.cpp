// The worked component of docs/architecture.md ("Adding a component"), defined, registered and
// played here, so the page's listing is code that builds and behaves as the page says. The
// listing between the two marker lines must stand in the page letter for letter.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/event_list.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/scene_path.h"
#include "support/event_probe.h"
#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// ---- the worked component: begin
// A pad that lights its lamp once the player has stood on it for `seconds` of game time.
class WarmingPad : public Component {
 public:
  float seconds = 1;  // what a scene sets: public, registered with Field
  Ref<GameObject> lamp;
  EventList onLit;

  static void Register(Registry& r);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Update() override;

 private:
  double standingSince = -1;  // game time the player stepped on; -1 while off the pad
  bool lit = false;
};

void WarmingPad::Register(Registry& r) {
  r.Component<WarmingPad>("WarmingPad")
      .Describe("Lights its lamp once the player has stood on it for `seconds`.")
      .Field("seconds", &WarmingPad::seconds)
      .Field("lamp", &WarmingPad::lamp)
      .Field("onLit", &WarmingPad::onLit)
      .Private("standingSince", &WarmingPad::standingSince)  // only code writes these
      .Private("lit", &WarmingPad::lit);
}

void WarmingPad::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player")) standingSince = scene().time().time;
}

void WarmingPad::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) standingSince = -1;
}

void WarmingPad::Update() {
  if (lit || standingSince < 0 || scene().time().time - standingSince < seconds) return;
  lit = true;
  lamp->SetActive(true);  // unset: a fault reported on `lamp`, and the rest is skipped
  onLit.Invoke(scene());
}
// ---- the worked component: end

void RegisterPadTypes(Registry& r) {
  WarmingPad::Register(r);
  RegisterEventProbe(r);
}

// A pad of 2 by 2 by 2 at the origin, the player and an untagged visitor well away from it,
// the lamp (switched off) and a probe on the pad's onLit. Pad(fields) sets more of the pad's
// own fields, as JSON.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Player", "tag": "Player", "position": [0, 0, -5],
      "components": [ { "type": "SphereCollider", "radius": 0.5 } ] },
    { "name": "Visitor", "position": [0, 0, -10],
      "components": [ { "type": "SphereCollider", "radius": 0.5 } ] },
    { "name": "Lamp", "active": false },
    { "name": "Counter", "components": [ { "type": "EventProbe" } ] },
    { "name": "Pad", "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
      { "type": "WarmingPad", "seconds": 1, "lamp": { "ref": "Lamp" },
        "onLit": [ { "target": { "ref": "Counter", "component": "EventProbe" }, "call": "Hit" } ]
      } ] } ]
})";

struct Pad {
  explicit Pad(const std::string& padFields = "") {
    Json doc = Json::parse(kScene);
    if (!padFields.empty()) doc["objects"][4]["components"][1].update(Json::parse(padFields));
    std::vector<FileProblem> problems;
    loaded = LoadSceneContent(*world.scene, doc, "pad.json", problems);
    for (auto& p : problems) problemText += p.Text() + "\n";
    world.Step();
  }
  GameObject& Object(const char* path) { return *FindObject(*world.scene, path, nullptr, nullptr); }
  void MoveTo(const char* path, Vec3 at) { Object(path).transform().SetPosition(at); }
  bool LampOn() { return Object("Lamp").activeSelf(); }
  int Raised() { return Object("Counter").GetComponent<EventProbe>()->hits; }

  TestWorld world{RegisterPadTypes};
  bool loaded = false;
  std::string problemText;
};

TEST(WorkedComponent, ThePlayerStandingForItsSecondsLightsTheLampOnce) {
  Pad pad;
  ASSERT_TRUE(pad.loaded) << pad.problemText;
  pad.MoveTo("Player", {0, 0, 0});
  pad.world.RunFor(0.9);
  EXPECT_FALSE(pad.LampOn());
  EXPECT_EQ(pad.Raised(), 0);
  pad.world.RunFor(0.2);
  EXPECT_TRUE(pad.LampOn());
  EXPECT_EQ(pad.Raised(), 1);
  pad.world.RunFor(2);
  EXPECT_EQ(pad.Raised(), 1);
  EXPECT_EQ(pad.world.FaultText(), "");
}

TEST(WorkedComponent, SteppingOffStartsTheWaitAgain) {
  Pad pad;
  pad.MoveTo("Player", {0, 0, 0});
  pad.world.RunFor(0.6);
  pad.MoveTo("Player", {0, 0, -5});
  pad.world.RunFor(0.2);
  pad.MoveTo("Player", {0, 0, 0});
  pad.world.RunFor(0.6);
  EXPECT_FALSE(pad.LampOn());
  pad.world.RunFor(0.5);
  EXPECT_TRUE(pad.LampOn());
}

TEST(WorkedComponent, OnlyThePlayerCounts) {
  Pad pad;
  pad.MoveTo("Visitor", {0, 0, 0});
  pad.world.RunFor(2);
  EXPECT_FALSE(pad.LampOn());
  EXPECT_EQ(pad.Raised(), 0);
}

// An unset lamp is one fault on that field; the frame goes on and the event list stays unraised.
TEST(WorkedComponent, AnUnsetLampIsAReportedFault) {
  Pad pad(R"({"lamp": null})");
  ASSERT_TRUE(pad.loaded) << pad.problemText;
  pad.MoveTo("Player", {0, 0, 0});
  pad.world.RunFor(3);
  ASSERT_EQ(pad.world.faults.size(), 1u) << pad.world.FaultText();
  EXPECT_EQ(pad.world.faults[0].object, "Pad");
  EXPECT_EQ(pad.world.faults[0].component, "WarmingPad");
  EXPECT_EQ(pad.world.faults[0].field, "lamp");
  EXPECT_EQ(pad.Raised(), 0);
}

// Field is what a scene sets; Private is state a scene may read but not set.
TEST(WorkedComponent, ScenesSetTheFieldsAndNotThePrivateState) {
  Pad pad;
  ExpectRegistered(pad.world.registry, {"WarmingPad",
                                        {"seconds", "lamp", "onLit", "standingSince", "lit"},
                                        {},
                                        {"standingSince", "lit"}});
  Pad presetting(R"({"lit": true})");
  EXPECT_FALSE(presetting.loaded);
  EXPECT_NE(presetting.problemText.find("lit"), std::string::npos) << presetting.problemText;
}

std::string Between(std::istream& in, const std::string& from, const std::string& to) {
  std::string text;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(to, 0) == 0 && inside) return text;
    if (inside) text += line + "\n";
    if (line.rfind(from, 0) == 0) inside = true;
  }
  return inside ? "(never closed)" : "";
}

TEST(WorkedComponent, ThePageShowsThisVeryCode) {
  std::ifstream self(std::string(SC_SOURCE_DIR) + "/tests/stations/worked_component_test.cpp");
  std::string code =
      Between(self, "// ---- the worked component: begin", "// ---- the worked component: end");
  std::ifstream page(std::string(SC_SOURCE_DIR) + "/docs/architecture.md");
  std::string shown = Between(page, "```cpp", "```");
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(shown, code) << "docs/architecture.md's cpp listing differs from this file's";
}

}  // namespace
}  // namespace sc::test
