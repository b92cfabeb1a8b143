#pragma once
// Edits to a scene file that keep its text: each edit replaces just the span of the value it
// changes (or adds `"key": VALUE` to the end of the line of the last member when the file left
// the value out), so the key order, the layout and every other byte stay as the designer wrote
// them, and a diff shows one changed line per edited field. The window's save and
// `sugarcorn edit` both go through here.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/scene_file_text.h"

namespace sc {

class Registry;

// One edit: a script's `set` path (Path:Type.field, Path.localPosition, material:Name._Fill)
// and the value, as a scene file writes it.
struct SceneEdit {
  std::string path;
  nlohmann::json value;
};

// Applies `edits` in order to `text` (the scene file `file`); the result replaces `text`. False
// with the problems (what was wrong, and where) when a path is not one a scene file keeps, the
// file has no such object or component, or the edited scene would not load; `text` is left as
// it was then.
bool EditSceneText(const Registry& registry, std::string& text, const std::string& file,
                   const std::vector<SceneEdit>& edits, std::vector<FileProblem>& problems);

// A value written as the file's own short lines write it: `[0.45, 0.75, 0.3, 1]`,
// `{"ref": "Player"}`, a number in the fewest digits that read back the same.
std::string SceneValueText(const nlohmann::json& value);

}  // namespace sc
