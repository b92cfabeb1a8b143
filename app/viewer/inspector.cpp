/*
 * Draws the overlay window: run controls, the object tree, and a table of the picked object's
 * values. Pick stores the object, also when a tree row is clicked. Fields lets BuildRows parse the
 * query paths again when the object or its number of components has changed, then reads each row's
 * value from the scene whenever the table is drawn. Pause and single step only set flags in
 * RunControls for the caller to act on, while the game speed goes through Hands.
 */
#include "viewer/inspector.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/query_read.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "runner.h"
#include "viewer/hands.h"

namespace sc::view {

namespace {

constexpr size_t kShownValue = 160;  // characters of a value shown on its row

// Strings appear without quotes, other values as JSON. A plain text of 200 characters shows its
// first 160 and three dots.
std::string Shown(const Json& value) {
  std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  if (text.size() > kShownValue) text = text.substr(0, kShownValue) + "...";
  return text;
}

}  // namespace

void Inspector::Pick(const GameObject* object) {
  picked_ = Ref<GameObject>(object);
}

void Inspector::Draw(Runner& runner, Hands& hands, RunControls& controls) {
  Scene* scene = runner.scene();
  if (!scene) return;
  // FirstUseEver applies only while ImGui has no saved settings for this window, so a person's own
  // layout is kept.
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({300, 420}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("sugarcorn (F1 hides)")) {
    const Time& time = scene->time();
    // The clock is frames times dt: frame 120 at 1/60 s reads 2.00. Game time is the scene's own
    // and can differ from it.
    ImGui::Text("frame %lld   clock %.2f s   game %.2f s", static_cast<long long>(runner.frame()),
                static_cast<double>(runner.frame()) * runner.dt(), time.time);
    ImGui::Text("%.1f ms a frame shown, %.0f game frames/s", controls.displayMs,
                controls.gameFramesPerSecond);
    if (controls.runEnded) ImGui::TextColored({1, 0.6f, 0.2f, 1}, "the run has ended");
    if (ImGui::Button(controls.paused ? "Go on (F5)" : "Pause (F5)")) {
      controls.paused = !controls.paused;
    }
    ImGui::SameLine();
    if (ImGui::Button("One frame (F6)")) {
      // Pausing as well makes the run stand still again after the single frame.
      controls.paused = true;
      controls.stepOnce = true;
    }
    // The slider shows the game's speed, except while a hand is on it; only where it comes to
    // rest goes to the game, so a record stays short.
    if (!slidingSpeed_) timeScale_ = static_cast<float>(time.timeScale);
    ImGui::SliderFloat("game speed", &timeScale_, 0, 4, "%.2f");
    slidingSpeed_ = ImGui::IsItemActive();
    if (ImGui::IsItemDeactivatedAfterEdit()) {
      // Rounded to the two decimals on show, in double: a slider at 1.2345 sends 1.23, and 0.1f
      // sends 0.1 without the float's extra digits.
      hands.SetTimeScale(std::round(static_cast<double>(timeScale_) * 100) / 100);
    }
    ImGui::Separator();
    if (ImGui::CollapsingHeader("Objects")) {
      for (const GameObject* root : scene->roots()) Tree(*root);
    }
    if (ImGui::CollapsingHeader("Picked", ImGuiTreeNodeFlags_DefaultOpen)) Fields(*scene);
  }
  // Begin must be matched by End even when it returned false for a collapsed window.
  ImGui::End();
}

void Inspector::Tree(const GameObject& object) {
  // OpenOnArrow lets a click on the name pick the object without unfolding it.
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (picked_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  // The address serves as the ImGui id, so objects with the same name fold separately.
  bool open =
      ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.name().c_str());
  // Push and pop rest on the same test, which must answer alike both times or the style stack goes
  // out of balance.
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only folds or unfolds, so it must not change the pick.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Pick(&object);
  if (!open) return;
  // Only open branches are walked, so a big scene costs what is unfolded.
  for (const Transform* child : object.transform().children()) Tree(child->gameObject());
  // Due only for a node that returned open; the early return above covers closed ones.
  ImGui::TreePop();
}

// Parses the paths once and notes the object and its component count, which Fields compares to
// tell whether the rows still fit.
void Inspector::BuildRows(const GameObject& object) {
  rows_.clear();
  rowsFor_ = &object;
  rowsComponents_ = object.components().size();
  const Registry& registry = object.scene().registry();
  std::string base = ScriptPathOf(object);
  // A path that does not parse simply gets no row.
  auto add = [&](const std::string& label, const std::string& text) {
    std::string error;
    if (auto path = ParseQueryPath(text, registry, &error)) rows_.push_back({label, text, *path});
  };
  // The members that read a whole value on their own; a material's wants a property named.
  auto addProperties = [&](const std::vector<PropertyInfo>& list, const std::string& label,
                           const std::string& path) {
    for (const PropertyInfo& p : list) {
      if (p.form == PropertyInfo::Form::Value) add(label + p.name, path + "." + p.name);
    }
  };
  addProperties(registry.objectProperties(), "", base);
  // Holds each type met so far with its last index. Three components of one type named T become
  // ":T", ":T[1]" and ":T[2]": the first is stored with 0 and each later one raises it.
  std::vector<std::pair<const TypeInfo*, int>> seen;
  for (const auto& c : object.components()) {
    const TypeInfo& type = c->type();
    int k = 0;
    for (auto& [t, n] : seen) {
      if (t == &type) k = ++n;
    }
    if (k == 0) seen.push_back({&type, 0});
    std::string component = base + ":" + type.name + (k == 0 ? "" : "[" + std::to_string(k) + "]");
    // Rows keep this order in the table: the built-in members, the type's own properties, then its
    // fields.
    addProperties(registry.builtinProperties(), type.name + ".", component);
    addProperties(type.properties, type.name + ".", component);
    for (const FieldInfo& f : type.fields) add(type.name + "." + f.name, component + "." + f.name);
  }
}

void Inspector::Fields(Scene& scene) {
  const GameObject* object = picked_.get();
  if (!object) {
    ImGui::TextWrapped("Click an object in the view, or in the tree above.");
    return;
  }
  if (rowsFor_ != object || rowsComponents_ != object->components().size()) BuildRows(*object);
  ImGui::TextWrapped("%s", ScriptPathOf(*object).c_str());
  // Unlike a window, a table needs its End call only when Begin returned true.
  if (ImGui::BeginTable("fields", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Resizable)) {
    for (const Row& row : rows_) {
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::TextUnformatted(row.label.c_str());
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", row.text.c_str());
      ImGui::TableSetColumnIndex(1);
      QueryValue v = ReadQuery(scene, row.path);
      // A failed read puts its error in the value cell, so the row stays and tells why.
      std::string text = v.error.empty() ? Shown(v.value) : v.error;
      // Passed through "%s" because a value may itself contain percent signs.
      ImGui::TextWrapped("%s", text.c_str());
    }
    ImGui::EndTable();
  }
}

}  // namespace sc::view
