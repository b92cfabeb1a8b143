// What the zones need around them that a scene can get wrong and still load.
#include <string>
#include <vector>

#include "delivery/simple_trigger_handler.h"
#include "harvest/crop_trigger.h"
#include "harvest/field_grow_manager.h"
#include "harvest/particle_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/setup_rules.h"

namespace sc {

namespace {

template <class T>
void Collect(const GameObject& o, std::vector<const T*>& out) {
  for (const T* c : o.GetComponents<T>()) out.push_back(c);
  for (const Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

template <class T>
std::vector<const T*> InObjects(const Scene& scene) {
  std::vector<const T*> out;
  for (const GameObject* root : scene.roots()) Collect(*root, out);
  return out;
}

template <class T>
bool InTemplates(const Scene& scene) {
  std::vector<const T*> found;
  for (const GameObject* t : scene.templates()) Collect(*t, found);
  return !found.empty();
}

// A field grows back once as many of its crops are cut as its maxCounter asks (its editor
// set-up makes that every crop it finds).
bool GrowsBack(const FieldGrowManager& field, const std::vector<const CropTrigger*>& crops) {
  if (field.AssignCropValidate) return true;
  int cut = 0;
  for (const CropTrigger* crop : crops) cut += crop->fieldGrow.get() == &field ? 1 : 0;
  return field.maxCounter <= cut;
}

// How many pickups of the zone's crop the on-screen counter can count before the zone asks:
// -1 when the file cannot bound it (fields grow back, crops come from templates).
long long Reach(const SimpleTriggerHandler& zone) {
  const Scene& scene = zone.scene();
  // Without pickups the counter moves only as calls say, which the file cannot count.
  std::vector<const ParticleManager*> managers = InObjects<ParticleManager>(scene);
  if (managers.empty()) return -1;
  for (const ParticleManager* pm : managers) {
    if (pm->isStack) return 0;  // in stack mode the counters stand still
  }
  if (InTemplates<CropTrigger>(scene)) return -1;
  std::vector<const CropTrigger*> crops = InObjects<CropTrigger>(scene);
  long long stages = 0;
  for (const CropTrigger* crop : crops) {
    if (crop->_cropType != zone.cropType) continue;
    const FieldGrowManager* field = crop->fieldGrow.get();
    if (!field || GrowsBack(*field, crops)) return -1;
    stages += crop->objects.Count();
  }
  return stages;
}

std::string CounterOutOfReach(const Component& c) {
  const auto& zone = static_cast<const SimpleTriggerHandler&>(c);
  if (!zone.isBasket || zone.cropCounter <= 0) return "";
  if (zone.cropType != CropType::SugarCane && zone.cropType != CropType::Corn) return "";
  long long reach = Reach(zone);
  if (reach < 0 || zone.cropCounter <= reach) return "";
  return "\"cropCounter\": " + std::to_string(zone.cropCounter) +
         " is more than the counter can reach (" + std::to_string(reach) +
         (reach == 0 ? ": pickups are counted only in basket mode, not with a stack"
                     : " pickups: every stage of every crop of its type, and their fields do "
                       "not grow back") +
         "), so the zone never fills";
}

}  // namespace

void RegisterDeliverySetupRules(Registry& r) {
  SetupRule tag;
  tag.kind = SetupRule::Kind::TaggedObject;
  tag.type = "SimpleTriggerHandler";
  tag.text = "Player";
  tag.consequence = "the zones never fill (give the character \"tag\": \"Player\")";
  r.AddSetupRule(std::move(tag));
  SetupRule counter;
  counter.kind = SetupRule::Kind::Custom;
  counter.type = "SimpleTriggerHandler";
  counter.field = "cropCounter";
  counter.check = CounterOutOfReach;
  r.AddSetupRule(std::move(counter));
}

}  // namespace sc
