// What the harvest's components need around them that a scene can get wrong and still load.
#include "harvest/crop_trigger.h"
#include "harvest/field_grow_manager.h"
#include "harvest/particle_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/setup_rules.h"

namespace sc {

namespace {

// Sets what the kinds have in common; check and count keep their defaults until the caller fills
// them in.
SetupRule Rule(SetupRule::Kind kind, std::string type, std::string field, std::string consequence) {
  SetupRule r;
  r.kind = kind;
  r.type = std::move(type);
  r.field = std::move(field);
  r.consequence = std::move(consequence);
  return r;
}

// Whether a field's editor set-up (OnValidate) points `crop` at it: from the rows it reads, or
// from its patch's list.
bool ClaimedAtSetUp(const FieldGrowManager& field, const Transform& crop) {
  // The rows are searched as well as the lists because the set-up step may not have copied their
  // children yet. Only direct children match, as in AssignCropsFromParents.
  if (field.AssignCropValidate) {
    for (const Ref<Transform>& row : field.parent) {
      if (row.get() == crop.parent()) return true;
    }
  }
  if (field._validate || field.AssignCropValidate) {
    for (const GrowFieldClass& patch : field.growFields) {
      for (const Ref<Transform>& c : patch._crops) {
        if (c.get() == &crop) return true;
      }
    }
  }
  return false;
}

// Searches depth first through this object and everything below it, and stops at the first field
// that claims the crop.
bool Claimed(const GameObject& level, const Transform& crop) {
  for (const FieldGrowManager* f : level.GetComponents<FieldGrowManager>()) {
    if (ClaimedAtSetUp(*f, crop)) return true;
  }
  for (const Transform* child : level.transform().children()) {
    if (Claimed(child->gameObject(), crop)) return true;
  }
  return false;
}

// An empty result means the rule is met; other text is the message. The cast relies on the rule
// being registered for CropTrigger.
std::string FieldLeftOut(const Component& c) {
  const auto& crop = static_cast<const CropTrigger&>(c);
  // A reference set in the scene settles it without walking the whole scene.
  if (crop.fieldGrow) return "";
  for (const GameObject* root : c.scene().roots()) {
    if (Claimed(*root, c.transform())) return "";
  }
  return "\"fieldGrow\" is left out: cutting the crop's last stage is a fault, since the crop "
         "tells its field it is cut (point it at the field's FieldGrowManager)";
}

}  // namespace

void RegisterHarvestSetupRules(Registry& r) {
  using K = SetupRule::Kind;
  // The consequence stays empty because FieldLeftOut returns the whole message itself.
  SetupRule field = Rule(K::Custom, "CropTrigger", "fieldGrow", "");
  field.check = FieldLeftOut;
  r.AddSetupRule(std::move(field));
  r.AddSetupRule(Rule(K::ParentOutside, "PlayerLumberCraftSystem", "col",
                      "the tool's parent is hidden at start and shown while cutting, so hang the "
                      "tool under a holder of its own (the farm's Player/ToolHolder/Sickle)"));
  for (const char* pool : {"sugarCaneParticle", "cornParticle"}) {
    SetupRule children = Rule(K::TemplateChildren, "ParticleManager", pool,
                              "each launch turns the pickup's child " +
                                  std::to_string(ParticleManager::kSpinningChild) +
                                  ", the part that spins on the way up");
    // Children are numbered from 0, so using child 1 takes a template with at least two.
    children.count = ParticleManager::kSpinningChild + 1;
    r.AddSetupRule(std::move(children));
  }
}

}  // namespace sc
