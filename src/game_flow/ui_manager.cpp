/*
 * Keeps a running pickup count per crop and writes each change straight to that crop's label.
 * Other code finds the manager through the scene's static slot, which Awake fills, then passes a
 * crop code to add one or to clear. Number and label change together in both methods, so code that
 * sets a counter directly leaves the old text on screen.
 */
#include "game_flow/ui_manager.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/view/ui.h"

namespace sc {

Ref<UiManager> UiManager::instance(Scene& scene) {
  return scene.GetStatic<UiManager>();
}

void UiManager::Awake() {
  // A second manager waking in the same scene takes over the slot, and later counts go to its
  // labels.
  scene().SetStatic(this);
}

void UiManager::UpdateText(int temp) {
  if (temp == 0) {
    // Counts first, then prints: a counter at 4 becomes 5 and the label reads "5". The label must
    // be set, as it is used unchecked.
    ++sugarCaneTextCounter;
    sugarCaneText->text = std::to_string(sugarCaneTextCounter);
  } else if (temp == 1) {
    ++cornTextCounter;
    cornText->text = std::to_string(cornTextCounter);
  }
}

void UiManager::UpdateTextToZero(int temp) {
  if (temp == 0) {
    // Clears this crop only; the other crop's count and label stay as they are.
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
      .Doc("The label that shows the sugarcane counter.")
      .Field("cornText", &UiManager::cornText)
      .Doc("The label that shows the corn counter.")
      .Field("sugarCaneTextCounter", &UiManager::sugarCaneTextCounter)
      .Doc("Sugarcane pickups counted since the last clear; basket zones read it.")
      .Field("cornTextCounter", &UiManager::cornTextCounter)
      .Doc("Corn pickups counted since the last clear; basket zones read it.")
      .Computed("_instance", {ValueKind::Reference},
                [](const UiManager& u, ReadContext& ctx) -> Json {
                  // Reports the scene's current manager, which need not be the component being
                  // read.
                  Ref<UiManager> i = UiManager::instance(u.scene());
                  return i ? ctx.PathOf(i.handle(), SlotTable::Kind::Component) : Json(nullptr);
                })
      .Doc("The scene's live counters (the last one woken); null before any wakes.")
      .Op("UpdateText", &UiManager::UpdateText)
      .Params({"temp"})
      .Doc(
          "Adds one to a crop's counter and shows it: temp 0 sugarcane, 1 corn, any other ignored.")
      .Op("UpdateTextToZero", &UiManager::UpdateTextToZero)
      .Params({"temp"})
      .Doc("Clears a crop's counter and its label: temp 0 sugarcane, 1 corn.")
      .NeedsReference("sugarCaneText", "the sugarcane counter is shown there")
      .NeedsReference("cornText", "the corn counter is shown there");
}

}  // namespace sc
