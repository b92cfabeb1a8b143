// The character's cutting behaviour. The data model, Register() and ResetCounter() live with
// the basket (player_basket_list.cpp).
#include "harvest/player_lumber_craft_system.h"

#include "game_flow/game_manager.h"
#include "harvest/crop_trigger.h"
#include "platform/core/scene.h"
#include "platform/motion/animation.h"
#include "platform/physics/physics.h"
#include "platform/view/trail.h"

namespace sc {

namespace {

constexpr const char* kAttack = "Attack";

// Any object carrying a CropTrigger counts as a crop, whatever its kind or stage.
bool IsCrop(const Collider& other) {
  return other.gameObject().GetComponent<CropTrigger>();
}

// The tool holder: what the character shows and hides.
GameObject& ToolHolder(const Ref<Collider>& col) {
  // The holder is looked up on each call, so moving the tool under another parent changes what is
  // hidden.
  Transform* holder = col->transform().parent();
  if (!holder) throw SceneFault("the tool's collider has no holder above it", &col);
  return holder->gameObject();
}

}  // namespace

void PlayerLumberCraftSystem::Start() {
  ToolHolder(col).SetActive(false);
}

// Runs for as long as contact lasts, so an Attack flag cleared by DisableAnimationNow is set again
// if the character still stands at a crop.
void PlayerLumberCraftSystem::OnTriggerStay(Collider& other) {
  if (isMachines || !IsCrop(other)) return;
  _anim->SetBool(kAttack, true);
}

void PlayerLumberCraftSystem::OnTriggerExit(Collider& other) {
  if (isMachines || !IsCrop(other)) return;
  _anim->SetBool(kAttack, false);
  ToolHolder(col).SetActive(false);
}

void PlayerLumberCraftSystem::EnableCollider() {
  col2->SetEnabled(true);
  trail->SetEnabled(true);
  ToolHolder(col).SetActive(true);
}

// The holder stays visible here, so the tool does not flicker between swings.
void PlayerLumberCraftSystem::DisableCollider() {
  col2->SetEnabled(false);
  trail->SetEnabled(false);
}

// The animator comes from the game manager, not from this component's _anim; without it the trail
// and tool are left as they are.
void PlayerLumberCraftSystem::DisableAnimationNow() {
  AnimationController* anim = GameManager::instance(scene())->_anim.get();
  if (!anim) return;
  anim->SetBool(kAttack, false);
  trail->SetEnabled(false);
  ToolHolder(col).SetActive(false);
}

}  // namespace sc
