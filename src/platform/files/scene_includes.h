#pragma once
// A scene's `include` list: files of templates and materials shared between levels (prefabs).
//
// Each name is relative to the folder of the file that names it; an absolute path is refused.
// An included file may include others: they load first, depth first, and each file loads once
// however often it is named. A file that includes itself, directly or through others, is
// refused with the chain. Every file counts towards the scene's limits: its bytes towards the
// one byte limit of the whole scene, and the files themselves towards kMaxIncludedFiles.
// Problems of an included file carry that file's name, line and column.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/scene_file_text.h"

namespace sc {

class Scene;

// How many files one scene may include, counting what they include in turn.
inline constexpr size_t kMaxIncludedFiles = 64;

// Loads the materials and templates of every file `doc` includes into `scene`, before the
// scene's own. Problems of `doc` itself (its `include` entries, its own templates or materials
// that clash with included ones) are left for the caller to place in its text.
void LoadIncludedFiles(Scene& scene, const Json& doc, const std::string& file,
                       std::vector<FileProblem>& problems);

// The files `doc` includes, through every level, in the order they load; unreadable ones and
// what they would include are left out. For refusing to write over any of them.
std::vector<std::string> IncludedFiles(const Json& doc, const std::string& file);

}  // namespace sc
