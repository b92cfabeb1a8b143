#pragma once
// The set-up checks: a loaded scene, before it begins, against the set-up rules its types
// declared (setup_rules.h). Each broken rule is a warning at the component (and field) it is
// about, with the line and column of the file; a rule the file cannot decide says nothing.
//
// `validate` prints them (exit status 2 with --strict); `run` prints them once before the first
// frame. Warnings never change the run or its trace.
#include <string>
#include <vector>

#include "platform/files/scene_file_text.h"

namespace sc {

class Registry;
class Scene;

// The warnings of `scene`, loaded cleanly from `doc` and not yet begun, in file order with
// their JSON paths and names (PlaceProblems gives them their lines).
std::vector<FileProblem> CheckSetup(const Scene& scene, const Json& doc, const std::string& file);

// The same for the scene file at `path`, placed; none when it does not load cleanly (its
// problems say what to fix first).
std::vector<FileProblem> SetupWarningsOfFile(const Registry& registry, const std::string& path);

// "FILE:LINE:COLUMN: warning: NAME: MESSAGE".
std::string WarningText(const FileProblem& warning);

}  // namespace sc
