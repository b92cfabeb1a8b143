#pragma once
// Scene files into scenes, through the registry only: types, fields, enumerations and
// references are found by name, so the loader knows no component of the game.
//
//   ReadSceneFile        the file as JSON, within the size and nesting limits
//   ReadSceneSettings    the settings block, for the Scene's constructor
//   LoadSceneContent     materials, templates and objects into a scene that has not begun
//                        (or inside Scene::LoadMore, for a scene change)
//   ValidateSceneFile    all of the above into a throwaway scene: every problem, not the first,
//                        each with its line and column and the names of its object, in file order
//
// Loading is two passes: first every object and component is made, then every field is
// written, so a reference finds its target wherever the target stands in the file. Problems
// are collected with their JSON path; nothing is thrown, and a broken part is skipped so the
// rest is still checked. The life cycle (Scene::Begin) is the caller's.
#include <optional>
#include <string>
#include <vector>

#include "platform/event_loops.h"
#include "platform/scene.h"
#include "platform/scene_file_text.h"

namespace sc {

// Scene files are text a designer writes; these bound what one may cost to read.
inline constexpr JsonLimits kSceneLimits{16u << 20, 128};

// `text`, when given, receives the file's text, for PlaceProblems.
std::optional<Json> ReadSceneFile(const std::string& path, std::vector<FileProblem>& problems,
                                  std::string* text = nullptr);

// The settings block; absent keys keep their defaults.
SceneSettings ReadSceneSettings(const Json& doc, const std::string& file,
                                std::vector<FileProblem>& problems);

// Creates the materials, templates and objects of `doc` in `scene`. True when nothing was wrong.
// `placed`, when given, receives where each component stands in the file.
bool LoadSceneContent(Scene& scene, const Json& doc, const std::string& file,
                      std::vector<FileProblem>& problems,
                      std::vector<PlacedComponent>* placed = nullptr);

// Every problem of the scene file at `path` (empty when it loads cleanly).
std::vector<FileProblem> ValidateSceneFile(const Registry& registry, const std::string& path);
// The same; a file that loads cleanly adds to `warnings` what a run would stop as a fault
// (event lists that raise one another in a loop). Warnings do not make a file unclean.
std::vector<FileProblem> ValidateSceneFile(const Registry& registry, const std::string& path,
                                           std::vector<FileProblem>& warnings);

// Why a name cannot be an object's name (empty when it can): paths would not reach it.
std::string ObjectNameProblem(const std::string& name);

}  // namespace sc
