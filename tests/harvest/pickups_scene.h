/*
 * Wires up the objects a pickup needs from launch to arrival: the particle manager aims pooled
 * copies at the basket, an arriving pickup raises the counter of the character's basket entry, and
 * the counters on screen follow. The constructor only assembles and links; the pools come into
 * being on the first step. A test therefore edits fields or calls Stack() first, then Build(),
 * then launches pickups and lets time pass with Run().
 */
#pragma once
// A farm for the pickup, basket and stack tests: the pickup manager with every template and
// small pools, the game manager, the counters and a character whose basket has a sugarcane
// and a corn entry of three models each. Build() wakes it once the test has set it up.
#include <string>

#include "game_flow/game_manager.h"
#include "game_flow/text_movement.h"
#include "game_flow/ui_manager.h"
#include "harvest/object_tweener.h"
#include "harvest/particle_manager.h"
#include "harvest/particle_script.h"
#include "harvest/player_lumber_craft_system.h"
#include "harvest/stack_maker.h"
#include "platform/physics/physics.h"
#include "platform/view/ui.h"
#include "support/expect_near.h"
#include "support/farm_parts.h"
#include "support/test_world.h"

namespace sc::test {

// A power of two is exact in binary, so spans such as 0.125 s are whole numbers of frames, here 8.
constexpr double kPickupDt = 1.0 / 64;
constexpr int kPickupPool = 5;
constexpr int kBasketModels = 3;
// One frame covers 10 / 64 = 0.156 units, less than the 0.2 at which a pickup counts as arrived,
// so it cannot step over its target.
constexpr float kPickupSpeed = 10;

class PickupScene {
 public:
  PickupScene() {
    GameObject& pmObject = world.Object("Particles");
    pmObject.transform().SetPosition({0, -5, 0});
    pm = &world.Add<ParticleManager>(pmObject);
    pm->sugarCaneParticle =
        &AddPickupTemplate(world, "SugarCanePickup", CropType::SugarCane, kPickupSpeed);
    pm->cornParticle = &AddPickupTemplate(world, "CornPickup", CropType::Corn, kPickupSpeed);
    pm->leaveParticles = &AddPickupTemplate(world, "Leaves", CropType::None, kPickupSpeed);
    GameObject& textTemplate = world.scene->CreateTemplate("PlusOne");
    auto& label = world.Add<TextLabel>(textTemplate);
    auto& text = world.Add<TextMovement>(textTemplate);
    text.earningText = &label;
    pm->textParticle = &text;
    pm->glassCaps = &world.scene->CreateTemplate("Cap");
    pm->glassStraw = &world.scene->CreateTemplate("Straw");
    GameObject& cube = world.scene->CreateTemplate("CornCube");
    // Starts kinematic so that a test can see a drop hand the cube over to physics.
    world.Add<RigidBody>(cube).isKinematic = true;
    pm->cubeParticle = &cube;
    pm->cornCubeParent = &world.Object("Cubes").transform();
    pm->SpawnCounter = kPickupPool;
    // Differs from SpawnCounter, so a mix-up of the two counts would show in the pool sizes.
    pm->SpawnCounterCubes = 3;
    basket = &world.Object("Basket").transform();
    basket->SetPosition({0, 1, -3});
    pm->finalTarget = basket;
    pm->_mainBag = basket;

    player = &AddCharacter(world);
    GameObject& character = player->gameObject();
    // The order fixes the indices that Entry() relies on: sugarcane is 0, corn is 1.
    for (const char* crop : {"Cane", "Corn"}) {
      MyBasketObjects entry;
      entry._name = crop;
      for (int i = 0; i < kBasketModels; ++i) {
        GameObject& model = world.Object(std::string(crop) + std::to_string(i), &character);
        model.SetActive(false);
        entry.objects.push_back(Ref<GameObject>(model));
      }
      player->objects.push_back(entry);
    }

    ui = &AddCounters(world);
    gm = &AddGameManager(world, *player);
  }

  // A carried stack of `canes` sugarcane items; pickups then fill it instead of the basket.
  StackMaker& Stack(StackMaker::CurrentState layout, int canes, Vec3 at = {0, 1, 0}) {
    GameObject& o = world.Object("Stack");
    stack = &world.Add<StackMaker>(o);
    stack->sugarcane = &world.scene->CreateTemplate("CaneItem");
    stack->corn = &world.scene->CreateTemplate("CornItem");
    stack->sugarCaneParent = &world.Object("CaneItems", &o).transform();
    stack->cornParent = &world.Object("CornItems", &o).transform();
    stack->spawnPoint = &world.Object("SpawnPoint", &o).transform();
    stack->spawnPoint->SetPosition(at);
    stack->val = 0.5f;
    stack->valCorn = 0.25f;
    stack->spawnCounter = canes;
    stack->currentState = layout;
    pm->stack = stack;
    // With this set before Build(), sugarcane pickups get no target of their own, while corn
    // pickups still aim at the basket.
    pm->isStack = true;
    return *stack;
  }

  void Build() { world.Step(1, kPickupDt); }
  void Run(double seconds) { world.RunFor(seconds, kPickupDt); }
  // Any type other than Corn yields the sugarcane entry; Pool() falls back the same way.
  MyBasketObjects& Entry(CropType type) { return player->objects[type == CropType::Corn ? 1 : 0]; }
  List<Ref<particleScript>>& Pool(CropType type) {
    return type == CropType::Corn ? pm->_spawnedCornParticles : pm->_spawnedSugarCaneParticles;
  }
  int Shown(const List<Ref<GameObject>>& objects) const {
    int n = 0;
    for (auto& o : objects) n += o->activeSelf() ? 1 : 0;
    return n;
  }
  int ShownSlots(const List<Ref<Transform>>& slots) const {
    int n = 0;
    for (auto& s : slots) n += s->gameObject().activeSelf() ? 1 : 0;
    return n;
  }

  // The pointers below refer to objects living in this world, so they must not be used after the
  // scene is gone.
  TestWorld world;
  ParticleManager* pm = nullptr;
  GameManager* gm = nullptr;
  UiManager* ui = nullptr;
  PlayerLumberCraftSystem* player = nullptr;
  Transform* basket = nullptr;
  // Stays null until Stack() is called.
  StackMaker* stack = nullptr;
};

}  // namespace sc::test
