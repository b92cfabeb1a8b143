#pragma once
// Pieces of a farm that many game tests build the same way: the character with its tool, the
// counters, the game manager that steers the character, and the pickup templates.
#include <string>

#include "game_flow/game_manager.h"
#include "game_flow/ui_manager.h"
#include "harvest/particle_script.h"
#include "harvest/player_lumber_craft_system.h"
#include "platform/physics/physics.h"
#include "platform/view/ui.h"
#include "support/test_world.h"

namespace sc::test {

// "Player" whose tool collider sits on Player/ToolHolder/Tool.
inline PlayerLumberCraftSystem& AddCharacter(TestWorld& world) {
  GameObject& character = world.Object("Player");
  auto& player = world.Add<PlayerLumberCraftSystem>(character);
  GameObject& holder = world.Object("ToolHolder", &character);
  player.col = &world.Add<BoxCollider>(world.Object("Tool", &holder));
  return player;
}

// The counters on "Canvas": sugarcane in Canvas/SugarCount, corn in Canvas/CornCount.
inline UiManager& AddCounters(TestWorld& world) {
  GameObject& canvas = world.Object("Canvas");
  auto& ui = world.Add<UiManager>(canvas);
  ui.sugarCaneText = &world.Add<TextLabel>(world.Object("SugarCount", &canvas));
  ui.cornText = &world.Add<TextLabel>(world.Object("CornCount", &canvas));
  return ui;
}

// The game manager on `holder`, steering `player`.
inline GameManager& AddGameManager(TestWorld& world, GameObject& holder,
                                   PlayerLumberCraftSystem& player) {
  auto& manager = world.Add<GameManager>(holder);
  manager.PlayerLumberCraft = &player;
  manager._currentPlayer = &player;
  return manager;
}
inline GameManager& AddGameManager(TestWorld& world, PlayerLumberCraftSystem& player) {
  return AddGameManager(world, world.Object("GameManager"), player);
}

// A pickup template: a body at child 0 and the part that spins at child 1.
inline particleScript& AddPickupTemplate(TestWorld& world, const std::string& name, CropType type,
                                         float speed) {
  GameObject& t = world.scene->CreateTemplate(name);
  auto& pickup = world.Add<particleScript>(t);
  pickup.cropType = type;
  pickup.speed = speed;
  world.Object("Body", &t);
  world.Object("Spin", &t);
  return pickup;
}

}  // namespace sc::test
