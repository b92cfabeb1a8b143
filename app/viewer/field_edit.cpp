/*
 * Draws one field's JSON value as an ImGui widget chosen by its shape, and gives back new JSON
 * only when an edit is finished. Drag, colour and text widgets are drawn again each frame from the
 * live value or from the one kept in EditState, and Settle decides when to keep, hand over or drop
 * that value. A checkbox or a combo finishes in one click, so it leaves EditState alone. Shapes
 * without a widget, and text too long for the buffer, end as plain wrapped text.
 */
#include "viewer/field_edit.h"

#include <imgui.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/files/registry.h"

namespace sc::view {

namespace {

using nlohmann::json;

// The closing null counts, so at most 511 bytes can be edited.
constexpr size_t kTextRoom = 512;

// Missing or non-number entries keep their defaults and extra ones are ignored: [1, "x"] gives 1,
// 0, 0 for N = 3.
template <size_t N>
std::array<double, N> Numbers(const json& v) {
  std::array<double, N> out{};
  if (N == 4) out[3] = 1;  // a colour without alpha is opaque
  if (!v.is_array()) return out;
  for (size_t i = 0; i < N && i < v.size(); ++i) {
    if (v[i].is_number()) out[i] = v[i].get<double>();
  }
  return out;
}

std::string TextOf(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.is_null() ? "" : v.dump();
}

// The edit of the widget just drawn: kept while it is held, given when it comes to rest.
std::optional<json> Settle(ImGuiID id, const json& edited, bool changed, EditState& state) {
  // The IsItem calls ask about the item drawn last, so nothing may be drawn between the widget and
  // this call.
  if (ImGui::IsItemActive()) {
    // The first held frame stores the value even when nothing changed, so from then on the widget
    // no longer follows the live value.
    if (changed || state.active != id) {
      state.active = id;
      state.value = edited;
    }
  }
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    state.active = 0;
    return edited;
  }
  // Let go without an edit: the hold ends and no step is made. The id test leaves another widget's
  // hold alone.
  if (!ImGui::IsItemActive() && state.active == id) state.active = 0;
  return std::nullopt;
}

std::optional<json> Choice(const char* id, const EnumInfo& e, const std::string& current) {
  std::optional<json> chosen;
  if (ImGui::BeginCombo(id, current.c_str())) {
    for (const auto& [name, value] : e.values) {
      bool selected = name == current;
      // Choosing the current name again gives nothing, so no needless edit is made.
      if (ImGui::Selectable(name.c_str(), selected) && !selected) chosen = name;
    }
    ImGui::EndCombo();
  }
  return chosen;
}

}  // namespace

std::optional<json> EditField(const char* id, const FieldKind& kind, const json& live,
                              EditState& state) {
  ImGuiID widget = ImGui::GetID(id);
  // This is a reference and Settle may overwrite state.value, so each case copies what it needs
  // before calling Settle.
  const json& shown = state.active == widget ? state.value : live;
  ImGui::SetNextItemWidth(-1);
  switch (kind.shape) {
    case FieldShape::Flag: {
      bool b = shown.is_boolean() && shown.get<bool>();
      if (ImGui::Checkbox(id, &b)) return json(b);
      return std::nullopt;
    }
    case FieldShape::Integer: {
      // A fraction is cut toward zero here: 2.7 is shown as 2.
      long long n = shown.is_number() ? shown.get<long long>() : 0;
      bool changed = ImGui::DragScalar(id, ImGuiDataType_S64, &n, 0.2f);
      return Settle(widget, json(n), changed, state);
    }
    case FieldShape::Number: {
      double x = shown.is_number() ? shown.get<double>() : 0;
      bool changed =
          ImGui::DragScalar(id, ImGuiDataType_Double, &x, 0.01f, nullptr, nullptr, "%.4g");
      return Settle(widget, json(x), changed, state);
    }
    case FieldShape::Vector:
    case FieldShape::Rotation: {
      auto v = Numbers<3>(shown);
      float speed = kind.shape == FieldShape::Rotation ? 0.5f : 0.01f;
      bool changed = ImGui::DragScalarN(id, ImGuiDataType_Double, v.data(), 3, speed, nullptr,
                                        nullptr, "%.3g");
      return Settle(widget, json(v), changed, state);
    }
    case FieldShape::Colour: {
      auto c = Numbers<4>(shown);
      // ColorEdit4 works on floats, so the doubles are narrowed here and widened again for the
      // JSON below.
      std::array<float, 4> f = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                                static_cast<float>(c[2]), static_cast<float>(c[3])};
      bool changed = ImGui::ColorEdit4(id, f.data(), ImGuiColorEditFlags_Float);
      json edited = json::array();
      for (float x : f) edited.push_back(static_cast<double>(x));
      return Settle(widget, edited, changed, state);
    }
    case FieldShape::Enumeration:
      if (kind.enumeration) return Choice(id, *kind.enumeration, TextOf(shown));
      break;
    case FieldShape::Text:
    case FieldShape::Reference: {
      std::array<char, kTextRoom> text{};
      std::string now = TextOf(shown);
      if (now.size() >= text.size()) break;  // too long to edit here without cutting it
      // The buffer starts zeroed and at most 511 bytes are copied, so the last one stays null.
      std::strncpy(text.data(), now.c_str(), text.size() - 1);
      bool changed = ImGui::InputText(id, text.data(), text.size());
      std::string typed = text.data();
      json edited = typed;
      // A reference is set by the path of what it names; an empty one names nothing.
      if (kind.shape == FieldShape::Reference) {
        edited = typed.empty() ? json(nullptr) : json{{"ref", typed}};
      }
      // Settle keeps the typed text, not the ref object, because the kept value goes through
      // TextOf on the next frame and an object would appear as its JSON.
      auto done = Settle(widget, json(typed), changed, state);
      if (done) return edited;
      return std::nullopt;
    }
    case FieldShape::Shown:
      break;
  }
  std::string text = TextOf(shown);
  ImGui::TextWrapped("%s", text.c_str());
  return std::nullopt;
}

}  // namespace sc::view
