#pragma once
// Script paths against the loaded scene, before the first frame: a name that no object of the
// file has (nor a template, nor an object a copy could be made of) is a typo, reported with its
// line and column and the names that are there. A path that is right but leads nowhere at its
// time (an index past the children, an object destroyed by then) is not checked: it reads null.
#include <string>
#include <vector>

#include "platform/files/scene_file_text.h"

namespace sc {

class Registry;
class Scene;
struct Script;

// The problems of `script`'s paths in `scene` (loaded, not yet begun). Steps from the first
// loadScene on drive another scene and are not checked. The script's file places them.
std::vector<FileProblem> CheckScriptPaths(Scene& scene, const Script& script);

// The same against the scene file at `scenePath` (none when it does not load: its own
// problems come first).
std::vector<FileProblem> CheckScriptPathsInFile(const Registry& registry,
                                                const std::string& scenePath, const Script& script);

}  // namespace sc
