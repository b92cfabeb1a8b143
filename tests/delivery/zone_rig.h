/*
 * Sets up a scene where a trigger zone can be driven by direct contact calls or by moving the
 * character under real physics. The zone's entry and exit lists call back into the zone itself,
 * filling and emptying one shared image, while its other four lists each hit a separate probe
 * whose count the tests read. The constructor creates the named objects first and the event lists
 * last, because the lists refer to those objects by path.
 */
#pragma once
// A delivery zone with everything around it, for the zone tests.
#include <gtest/gtest.h>

#include "delivery/simple_trigger_handler.h"
#include "delivery/trigger_able_objects.h"
#include "game_flow/game_manager.h"
#include "game_flow/ui_manager.h"
#include "harvest/player_lumber_craft_system.h"
#include "platform/field_traits.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "support/event_probe.h"
#include "support/test_world.h"

namespace sc::test {

// Exact in binary, so steps add up without rounding: 0.5 s is 32 steps and 1 s is 64.
inline constexpr double kDt = 1.0 / 64;

// The nested braces become JSON objects because every inner pair starts with a string key, giving
// {"target": {"ref": ..., "component": ...}, "call": ...}.
inline Json Entry(const std::string& path, const std::string& type, const std::string& call) {
  return {{"target", {{"ref", path}, {"component", type}}}, {"call", call}};
}
inline Json Entry(const std::string& path, const std::string& type, const std::string& call,
                  Json arg) {
  Json e = Entry(path, type, call);
  e["arg"] = std::move(arg);
  return e;
}
inline constexpr Vec3 kAway{50, 0, 0};
// The path has to match the "Fill" object the constructor puts under "Canvas".
inline const Json kFillImageArg = {{"ref", "Canvas/Fill"}, {"component", "UiImage"}};

// The managers, a character tagged "Player", a zone whose entry fills Canvas/Fill and whose
// exit empties it, and probes for the zone's other lists.
struct ZoneRig {
  // The probe registration is handed to the world up front, since the body below adds EventProbe
  // components.
  explicit ZoneRig(SceneSettings settings = {}) : world(&RegisterEventProbe, settings) {
    GameObject& managers = world.Object("Managers");
    manager = &world.Add<GameManager>(managers);
    counters = &world.Add<UiManager>(managers);

    GameObject& player = world.Object("Player");
    player.SetTag("Player");
    // Far from the zone: tests report contacts by hand unless they walk the player in.
    player.transform().SetPosition(kAway);
    character = &world.Add<PlayerLumberCraftSystem>(player);
    GameObject& hand = world.Object("Hand", &player);
    character->col = Ref<Collider>(world.Add<BoxCollider>(world.Object("Axe", &hand)));
    // Enter and Exit pass this collider. The character has no RigidBody here; tests that rely on
    // physics contacts add one.
    body = &world.Add<SphereCollider>(player);
    manager->PlayerLumberCraft = Ref<PlayerLumberCraftSystem>(*character);
    manager->_currentPlayer = manager->PlayerLumberCraft;

    GameObject& canvas = world.Object("Canvas");
    image = &world.Add<UiImage>(world.Object("Fill", &canvas));
    image->fillAmount = 0;

    GameObject& zoneObject = world.Object("Zone");
    zoneObject.transform().SetPosition({0, 0, 0});
    trigger = &world.Add<BoxCollider>(zoneObject);
    trigger->isTrigger = true;
    trigger->size = {4, 4, 4};
    zone = &world.Add<SimpleTriggerHandler>(zoneObject);
    zone->_time = 1;
    // Three completed fills bring the counter to 3, and the all-full list is raised.
    zone->maxCounter = 3;

    complete = &world.AddTo<EventProbe>("FillComplete");
    full = &world.AddTo<EventProbe>("AllFull");
    arrived = &world.AddTo<EventProbe>("Arrived");
    finalised = &world.AddTo<EventProbe>("Finalised");
    Scene& s = *world.scene;
    zone->_OnTrigger = LoadEvents(
        s, Json::array({Entry("Zone", "SimpleTriggerHandler", "FillImage", kFillImageArg)}));
    zone->OnTriggerExitEvent = LoadEvents(
        s, Json::array({Entry("Zone", "SimpleTriggerHandler", "FillBack", kFillImageArg)}));
    zone->_OnFillImageComplete = CallOn(s, "FillComplete", "EventProbe", "Hit");
    zone->AllCounterFullEvent = CallOn(s, "AllFull", "EventProbe", "Hit");
    zone->onMovementComplete = CallOn(s, "Arrived", "EventProbe", "Hit");
    zone->OnFianlization = CallOn(s, "Finalised", "EventProbe", "Hit");
  }
  // The engine's contact reports, as the physics step would make them.
  void Enter() {
    Guarded([&] { zone->OnTriggerEnter(*body); });
  }
  void Exit() {
    Guarded([&] { zone->OnTriggerExit(*body); });
  }
  // Running under the scene's guard with the zone as owner lets a fault in the handler be counted
  // instead of ending the test.
  template <class F>
  void Guarded(F f) {
    world.scene->Guard(zone, f);
    world.Collect();
  }
  // Read by its registered name, under which scenes may not write it.
  int Counter() const { return ReadField(*zone, "counter").get<int>(); }

  TestWorld world;
  // These pointers borrow from world and are valid only while the rig lives.
  GameManager* manager = nullptr;
  UiManager* counters = nullptr;
  PlayerLumberCraftSystem* character = nullptr;
  SphereCollider* body = nullptr;
  UiImage* image = nullptr;
  BoxCollider* trigger = nullptr;
  SimpleTriggerHandler* zone = nullptr;
  EventProbe *complete = nullptr, *full = nullptr, *arrived = nullptr, *finalised = nullptr;
};

}  // namespace sc::test
