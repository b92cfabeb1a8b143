#include "viewer/inspector.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene.h"
#include "platform/files/query_read.h"
#include "platform/files/query_read.h"
#include "platform/files/registry.h"
#include "platform/files/registry.h"
#include "platform/files/scene_path.h"
#include "run/runner.h"
#include "viewer/hands.h"

namespace sc::view {

namespace {

constexpr size_t kShownValue = 160;  // characters of a value shown on its row
constexpr size_t kMaxMatches = 200;  // objects a filter lists

std::string Shown(const Json& value) {
  std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  if (text.size() > kShownValue) text = text.substr(0, kShownValue) + "...";
  return text;
}

}  // namespace

void Inspector::Pick(const GameObject* object) {
  picked_ = Ref<GameObject>(object);
}

std::string Inspector::Forget() {
  std::string path = picked_.get() ? ScriptPathOf(*picked_.get()) : "";
  picked_ = {};
  rowsFor_ = {};
  groups_.clear();
  matches_.clear();
  matchedFor_.clear();
  edit_ = {};
  return path;
}

void Inspector::PickPath(Scene& scene, const std::string& path) {
  std::string error;
  if (!path.empty()) Pick(FindObject(scene, path, nullptr, &error));
}

void Inspector::Draw(Runner& runner, Hands& hands, RunControls& controls) {
  Scene* scene = runner.scene();
  if (!scene) return;
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({420, 520}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSizeConstraints({260, 120}, {2000, 2000});
  ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("sugarcorn (F1 hides)")) {
    const Time& time = scene->time();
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
      controls.paused = true;
      controls.stepOnce = true;
    }
    SpeedSlider(time.timeScale, hands);
    EditButtons(hands);
    if (!problems_.empty()) {
      ImGui::TextColored({1, 0.5f, 0.4f, 1},
                         "The scene file does not load; the last good one plays:");
      for (const std::string& p : problems_) ImGui::TextWrapped("%s", p.c_str());
    }
    ImGui::Separator();
    if (ImGui::CollapsingHeader("Objects")) Objects(*scene);
    if (ImGui::CollapsingHeader("Picked", ImGuiTreeNodeFlags_DefaultOpen)) Fields(*scene, hands);
  }
  ImGui::End();
}

void Inspector::SpeedSlider(double timeScale, Hands& hands) {
  // The slider shows the game's speed, except while a hand is on it; only where it comes to
  // rest goes to the game, so a record stays short. A typed number is held to the slider's
  // range: the game takes no speed below 0.
  if (!slidingSpeed_) timeScale_ = static_cast<float>(timeScale);
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
  ImGui::SliderFloat("game speed", &timeScale_, 0, kMaxSpeed, "%.2f", ImGuiSliderFlags_AlwaysClamp);
  slidingSpeed_ = ImGui::IsItemActive();
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    hands.SetTimeScale(std::round(static_cast<double>(timeScale_) * 100) / 100);
  }
  ImGui::SameLine();
  if (ImGui::SmallButton("1x")) hands.SetTimeScale(1);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("back to the game's own speed");
}

void Inspector::EditButtons(Hands& hands) {
  ImGui::BeginDisabled(history_.done() == 0);
  if (ImGui::Button("Undo (Ctrl+Z)")) Undo(hands);
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(history_.undone() == 0);
  if (ImGui::Button("Redo (Ctrl+Y)")) Redo(hands);
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button(history_.unsaved() ? "Save* (Ctrl+S)" : "Save (Ctrl+S)")) wantsSave = true;
  if (!status_.empty()) ImGui::TextWrapped("%s", status_.c_str());
}

void Inspector::Edited(Hands& hands, const std::string& path, const Json& before,
                       const Json& after) {
  std::string error;
  if (hands.Set(path, after, &error)) {
    history_.Did(path, before, after);
    editError_.clear();
  } else {
    editError_ = error;
  }
}

void Inspector::Undo(Hands& hands) {
  const EditHistory::Entry* e = history_.Undo();
  if (!e) return;
  std::string error;
  if (hands.Set(e->path, e->before, &error)) {
    Say("undone: " + e->path);
  } else {
    history_.Redo();  // the value before cannot be set again; the edit stays
    Say("cannot undo " + e->path + ": " + error);
  }
}

void Inspector::Redo(Hands& hands) {
  const EditHistory::Entry* e = history_.Redo();
  if (!e) return;
  std::string error;
  if (hands.Set(e->path, e->after, &error)) {
    Say("redone: " + e->path);
  } else {
    history_.Undo();
    Say("cannot redo " + e->path + ": " + error);
  }
}

void Inspector::Objects(Scene& scene) {
  objectFilter_.Draw("find object");
  if (!objectFilter_.IsActive()) {
    for (const GameObject* root : scene.roots()) Tree(*root);
    return;
  }
  if (matchedFor_ != objectFilter_.InputBuf) Matches(scene);
  for (const Ref<GameObject>& ref : matches_) {
    const GameObject* object = ref.get();
    if (!object) continue;
    std::string path = ScriptPathOf(*object);
    if (ImGui::Selectable(path.c_str(), picked_.get() == object)) Pick(object);
  }
  if (matches_.size() >= kMaxMatches) ImGui::TextDisabled("(the first %zu)", kMaxMatches);
}

// The whole scene is walked once per change of the filter, never each frame.
void Inspector::Matches(Scene& scene) {
  matchedFor_ = objectFilter_.InputBuf;
  matches_.clear();
  std::vector<const GameObject*> open(scene.roots().rbegin(), scene.roots().rend());
  while (!open.empty() && matches_.size() < kMaxMatches) {
    const GameObject* o = open.back();
    open.pop_back();
    if (objectFilter_.PassFilter(o->name().c_str())) matches_.emplace_back(o);
    const auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      open.push_back(&(*it)->gameObject());
    }
  }
}

void Inspector::Tree(const GameObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (picked_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  bool open =
      ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Pick(&object);
  if (!open) return;
  // Only open branches are walked, so a big scene costs what is unfolded.
  for (const Transform* child : object.transform().children()) Tree(child->gameObject());
  ImGui::TreePop();
}

void Inspector::BuildRows(const GameObject& object) {
  groups_.clear();
  rowsFor_ = Ref<GameObject>(object);
  rowsComponents_ = object.components().size();
  const Registry& registry = object.scene().registry();
  std::string base = ScriptPathOf(object);
  auto add = [&](Group& g, const std::string& label, const std::string& text, FieldKind kind) {
    std::string error;
    if (auto path = ParseQueryPath(text, registry, &error)) {
      g.rows.push_back({label, text, *path, kind});
    }
  };
  // The members that read a whole value on their own; a material's wants a property named.
  auto addProperties = [&](Group& g, const std::vector<PropertyInfo>& list,
                           const std::string& path) {
    for (const PropertyInfo& p : list) {
      if (p.form == PropertyInfo::Form::Value) add(g, p.name, path + "." + p.name, KindOf(p));
    }
  };
  Group& builtins = groups_.emplace_back(Group{"Object", "", {}});
  addProperties(builtins, registry.objectProperties(), base);
  std::vector<std::pair<const TypeInfo*, int>> seen;
  for (const auto& c : object.components()) {
    const TypeInfo& type = c->type();
    int k = 0;
    for (auto& [t, n] : seen) {
      if (t == &type) k = ++n;
    }
    if (k == 0) seen.push_back({&type, 0});
    std::string title = type.name + (k == 0 ? "" : "[" + std::to_string(k) + "]");
    std::string component = base + ":" + title;
    Group& g = groups_.emplace_back(Group{title, component + ".enabled", {}});
    addProperties(g, registry.builtinProperties(), component);
    addProperties(g, type.properties, component);
    for (const FieldInfo& f : type.fields) {
      add(g, f.name, component + "." + f.name, KindOf(f, registry));
    }
  }
}

void Inspector::FieldRow(Scene& scene, Hands& hands, const Row& row) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::TextUnformatted(row.label.c_str());
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", row.text.c_str());
  ImGui::TableSetColumnIndex(1);
  QueryValue v = ReadQuery(scene, row.path);
  if (!v.error.empty()) {
    ImGui::TextWrapped("%s", v.error.c_str());
    return;
  }
  if (row.kind.shape == FieldShape::Shown) {
    ImGui::TextWrapped("%s", Shown(v.value).c_str());
    return;
  }
  std::string id = "##" + row.text;
  if (auto edited = EditField(id.c_str(), row.kind, v.value, edit_)) {
    Edited(hands, row.text, v.value, *edited);
  }
}

void Inspector::Fields(Scene& scene, Hands& hands) {
  const GameObject* object = picked_.get();
  if (!object) {
    ImGui::TextWrapped("Click an object in the view, or in the tree above.");
    return;
  }
  if (rowsFor_.get() != object || rowsComponents_ != object->components().size()) {
    BuildRows(*object);
  }
  ImGui::TextWrapped("%s", ScriptPathOf(*object).c_str());
  fieldFilter_.Draw("find field");
  if (!editError_.empty()) ImGui::TextColored({1, 0.5f, 0.4f, 1}, "%s", editError_.c_str());
  for (const Group& g : groups_) {
    ImGui::PushID(g.title.c_str());
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap;
    bool open = ImGui::TreeNodeEx("##group", flags, "%s", g.title.c_str());
    if (!g.rows.empty() && !g.enabled.empty()) {
      // The enable box sits on the component's own line.
      ImGui::SameLine(ImGui::GetContentRegionAvail().x - 20);
      QueryValue v = ReadQuery(scene, g.rows[0].path);
      bool on = v.value.is_boolean() && v.value.get<bool>();
      if (ImGui::Checkbox("##enabled", &on)) Edited(hands, g.enabled, !on, on);
    }
    if (open) {
      if (ImGui::BeginTable("fields", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Resizable)) {
        ImGui::TableSetupColumn("field", ImGuiTableColumnFlags_WidthFixed, 130);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        for (size_t i = g.enabled.empty() ? 0 : 1; i < g.rows.size(); ++i) {
          const Row& row = g.rows[i];
          if (!fieldFilter_.PassFilter(row.label.c_str())) continue;
          FieldRow(scene, hands, row);
        }
        ImGui::EndTable();
      }
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

}  // namespace sc::view
