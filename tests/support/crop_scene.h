#pragma once
// A small farm for the crop, field and cutting tests: the game manager, the pickup manager
// with a few pooled pickups that hover where they were launched (speed 0), the character with
// its animator and tool, and helpers that plant crops and fields.
#include <functional>
#include <string>
#include <vector>

#include "game_flow/game_manager.h"
#include "harvest/crop_trigger.h"
#include "harvest/field_grow_manager.h"
#include "harvest/particle_manager.h"
#include "harvest/particle_script.h"
#include "harvest/player_axe_controller.h"
#include "harvest/player_lumber_craft_system.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/trail.h"
#include "platform/tween.h"
#include "support/farm_parts.h"
#include "support/test_world.h"

namespace sc::test {

constexpr int kPoolSize = 8;
// Launched pickups stay where they were launched.
constexpr float kHoverSpeed = 0;

class CropScene {
 public:
  // `registerTypes` registers a test's own component types (an EventProbe) after the game's.
  explicit CropScene(const std::function<void(Registry&)>& registerTypes = nullptr)
      : w(registerTypes) {
    GameObject& pm = w.Object("Particles");
    pickups = &w.Add<ParticleManager>(pm);
    pickups->sugarCaneParticle =
        &AddPickupTemplate(w, "SugarCanePickup", CropType::SugarCane, kHoverSpeed);
    pickups->cornParticle = &AddPickupTemplate(w, "CornPickup", CropType::Corn, kHoverSpeed);
    pickups->leaveParticles = &AddPickupTemplate(w, "Leaves", CropType::None, kHoverSpeed);
    pickups->SpawnCounter = kPoolSize;
    pickups->finalTarget = &w.Object("Basket").transform();

    GameObject& character = w.Object("Player");
    character.transform().SetPosition({0, 0, -3});
    anim = &w.Add<AnimationController>(character);
    anim->parameters["Attack"] = false;
    player = &w.Add<PlayerLumberCraftSystem>(character);
    tool = &w.Object("ToolHolder", &character);
    GameObject& blade = w.Object("Tool", tool);
    BoxCollider& reach = w.Add<BoxCollider>(blade);
    reach.isTrigger = true;
    cutting = &w.Add<BoxCollider>(blade);
    cutting->isTrigger = true;
    trail = &w.Add<TrailEffect>(blade);
    axe = &w.Add<PlayerAxeController>(blade);
    player->_anim = anim;
    player->col = &reach;
    player->col2 = cutting;
    player->trail = trail;

    manager = &AddGameManager(w, *player);
    manager->_anim = anim;
  }

  // A crop with `stages` stage models as its first children and its own trigger collider.
  CropTrigger& Crop(const std::string& name, CropType type, int stages, Vec3 at = {},
                    GameObject* parent = nullptr) {
    GameObject& o = w.Object(name, parent);
    o.transform().SetPosition(at);
    auto& crop = w.Add<CropTrigger>(o);
    crop._cropType = type;
    for (int i = 0; i < stages; ++i)
      crop.objects.emplace_back(w.Object("Stage" + std::to_string(i), &o));
    auto& collider = w.Add<BoxCollider>(o);
    collider.isTrigger = true;
    crop.col = &collider;
    return crop;
  }

  // A field of `crops` crops in one patch, already set up as the editor would leave it.
  FieldGrowManager& Field(const std::string& name, CropType type, int crops, int stages,
                          float increaseVal = 0.1f) {
    GameObject& o = w.Object(name);
    auto& field = w.Add<FieldGrowManager>(o);
    GrowFieldClass patch;
    patch._increaseVal = increaseVal;
    patch.easeType = Ease::Linear;
    for (int i = 0; i < crops; ++i) {
      CropTrigger& crop = Crop("Crop", type, stages, {static_cast<float>(i), 0, 0}, &o);
      crop.fieldGrow = &field;
      patch._crops.emplace_back(crop.transform());
    }
    patch.SetTimeArray();
    field.growFields.push_back(patch);
    field.maxCounter = crops;
    return field;
  }

  // Cuts every stage of every crop of a field's patch, the way the tool would.
  static void CutDown(FieldGrowManager& field) {
    for (auto& crop : field.growFields[0]._crops) {
      auto& trigger = CropTriggerOf(*crop);
      for (int i = 0; i < trigger.objects.Count(); ++i) trigger.IsTriggered();
    }
  }

  int ActiveStages(const CropTrigger& crop) const {
    int n = 0;
    for (auto& stage : crop.objects) n += stage->activeSelf() ? 1 : 0;
    return n;
  }
  bool ColliderOn(const CropTrigger& crop) const {
    return crop.gameObject().GetComponent<Collider>()->enabled();
  }
  bool Attack() const { return anim->GetBool("Attack"); }

  // Frames with a key held down the whole time.
  void StepHolding(Key key, int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) {
      w.scene->input().BeginFrame();
      w.scene->input().Hold(key);
      w.scene->Frame(dt);
      w.Collect();
    }
  }

  TestWorld w;
  ParticleManager* pickups = nullptr;
  GameManager* manager = nullptr;
  AnimationController* anim = nullptr;
  PlayerLumberCraftSystem* player = nullptr;
  GameObject* tool = nullptr;
  BoxCollider* cutting = nullptr;
  TrailEffect* trail = nullptr;
  PlayerAxeController* axe = nullptr;
};

}  // namespace sc::test
