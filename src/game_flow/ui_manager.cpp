#include "game_flow/ui_manager.h"

#include <string>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sc {

Ref<UiManager> UiManager::instance(Scene& scene) {
  return scene.GetStatic<UiManager>();
}

void UiManager::Awake() {
  scene().SetStatic(this);
}

void UiManager::UpdateText(int temp) {
  if (temp == 0) {
    ++sugarCaneTextCounter;
    sugarCaneText->text = std::to_string(sugarCaneTextCounter);
  } else if (temp == 1) {
    ++cornTextCounter;
    cornText->text = std::to_string(cornTextCounter);
  }
}

void UiManager::UpdateTextToZero(int temp) {
  if (temp == 0) {
    sugarCaneTextCounter = 0;
    sugarCaneText->text = "0";
  } else if (temp == 1) {
    cornTextCounter = 0;
    cornText->text = "0";
  }
}

void UiManager::Register(Registry& r) {
  r.Component<UiManager>("UiManager")
      .Describe("The harvest counters on screen: adds one to a crop's counter or clears it.")
      .Field("sugarCaneText", &UiManager::sugarCaneText)
      .Field("cornText", &UiManager::cornText)
      .Field("sugarCaneTextCounter", &UiManager::sugarCaneTextCounter)
      .Field("cornTextCounter", &UiManager::cornTextCounter)
      .Computed("_instance", {ValueKind::Reference},
                [](const UiManager& u, ReadContext& ctx) -> Json {
                  Ref<UiManager> i = UiManager::instance(u.scene());
                  return i ? ctx.PathOf(i.handle(), SlotTable::Kind::Component) : Json(nullptr);
                })
      .Op("UpdateText", &UiManager::UpdateText)
      .Params({"temp"})
      .Op("UpdateTextToZero", &UiManager::UpdateTextToZero)
      .Params({"temp"});
}

}  // namespace sc
