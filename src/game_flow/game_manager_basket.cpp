// Where an arrived pickup goes: the game manager's routing into the basket or a stack.
#include "game_flow/game_manager.h"
#include "game_flow/ui_manager.h"
#include "harvest/particle_manager.h"
#include "harvest/player_lumber_craft_system.h"
#include "harvest/stack_maker.h"
#include "platform/core/scene.h"

namespace sc {

namespace {

// Arrivals per revealed model or stack item.
constexpr int kCornPerStackItem = 5;
constexpr int kCornPerBasketModel = 20;
constexpr int kCanePerCharacterStackItem = 5;
constexpr int kCanePerMachineStackItem = 2;
constexpr int kCanePerBasketModel = 25;

int PerReveal(CropType type, const ParticleManager& pm) {
  if (type == CropType::Corn) return pm.isStack ? kCornPerStackItem : kCornPerBasketModel;
  if (!pm.isStack) return kCanePerBasketModel;
  return pm.stack->currentState == StackMaker::CurrentState::character ? kCanePerCharacterStackItem
                                                                       : kCanePerMachineStackItem;
}

}  // namespace

void GameManager::ActivateObjectInBasket(CropType type) {
  if (type != CropType::SugarCane && type != CropType::Corn) return;
  Scene& s = scene();
  ParticleManager& pm = *ParticleManager::instance(s);
  GameManager& gm = *GameManager::instance(s);
  List<MyBasketObjects>& basket = gm._currentPlayer->objects;
  int entry = type == CropType::Corn ? 1 : 0;
  basket[entry].ActivateObject(s, PerReveal(type, pm), type);
  // The on-screen counters count pickups only while the basket, not a stack, is in use.
  if (pm.isStack) return;
  if (UiManager* ui = UiManager::instance(s).get()) ui->UpdateText(entry);
}

}  // namespace sc
