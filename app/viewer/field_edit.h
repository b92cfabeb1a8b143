#pragma once
// One field's widget in the inspector: shows the live value and gives the new one when an
// edit comes to rest (a drag let go, Enter, a box ticked, a choice made), so each edit is one
// `set` step. While a widget is held, it shows what is being edited, not the live value.
#include <nlohmann/json.hpp>
#include <optional>

#include "viewer/field_kind.h"

namespace sc::view {

struct EditState {
  unsigned active = 0;  // the widget being edited (an overlay id), 0 for none
  nlohmann::json value;
};

std::optional<nlohmann::json> EditField(const char* id, const FieldKind& kind,
                                        const nlohmann::json& live, EditState& state);

}  // namespace sc::view
