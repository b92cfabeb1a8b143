#pragma once
// The overlay beside the game: run controls (pause, one frame, game speed), frame time, the
// object tree with a filter, and the picked object's built-ins and components, each component
// under its type with its enable box, every registered field read live through the same paths
// a script's query uses and edited with a widget of its kind. Each edit is a `set` step, so a
// record replays it.
#include <imgui.h>

#include <string>
#include <vector>

#include "edit/edit_history.h"
#include "platform/core/ref.h"
#include "platform/core/ref.h"
#include "platform/files/query_path.h"
#include "platform/files/query_path.h"
#include "viewer/field_edit.h"
#include "viewer/field_kind.h"

namespace sc {
class Scene;
class GameObject;
class Runner;
}  // namespace sc

namespace sc::view {

class Hands;

struct RunControls {
  bool paused = false;
  bool stepOnce = false;  // set by the overlay, cleared by the loop when done
  double displayMs = 0;   // real time of the last displayed frame
  double gameFramesPerSecond = 0;
  bool runEnded = false;
};

class Inspector {
 public:
  void Pick(const GameObject* object);
  const GameObject* picked() const { return picked_.get(); }
  // Draws the overlay's windows for this frame.
  void Draw(Runner& runner, Hands& hands, RunControls& controls);

  // Takes the last edit back, or makes the last one undone again, as a `set` step.
  void Undo(Hands& hands);
  void Redo(Hands& hands);
  EditHistory& history() { return history_; }
  // A line under the edit buttons: what a save did, why an undo could not.
  void Say(std::string line) { status_ = std::move(line); }
  // The scene file's problems when it was loaded again and failed (empty: none).
  void ShowProblems(std::vector<std::string> lines) { problems_ = std::move(lines); }
  // Before the scene goes: lets go of everything held in it; the picked object's path.
  std::string Forget();
  // After a new scene came: picks what `path` names there, if anything.
  void PickPath(Scene& scene, const std::string& path);
  // The save button was pressed (Ctrl+S does the same); the loop saves and clears it.
  bool wantsSave = false;

 private:
  struct Row {
    std::string label;  // the field's name
    std::string text;   // the query path, for a script
    QueryPath path;
    FieldKind kind;
  };
  // The built-ins, or one component: its rows under its type's name.
  struct Group {
    std::string title;      // "Object", "Type", "Type[1]"
    std::string enabled;    // the component's `enabled` path; empty for the built-ins
    std::vector<Row> rows;  // rows_[0] is `enabled` for a component
  };
  void SpeedSlider(double timeScale, Hands& hands);
  void Objects(Scene& scene);
  void Tree(const GameObject& object);
  void Matches(Scene& scene);
  void Fields(Scene& scene, Hands& hands);
  void FieldRow(Scene& scene, Hands& hands, const Row& row);
  void BuildRows(const GameObject& object);

  Ref<GameObject> picked_;
  Ref<GameObject> rowsFor_;  // the object groups_ were built for
  size_t rowsComponents_ = 0;
  std::vector<Group> groups_;
  void EditButtons(Hands& hands);
  void Edited(Hands& hands, const std::string& path, const Json& before, const Json& after);

  EditState edit_;
  std::string editError_;
  EditHistory history_;
  std::string status_;
  std::vector<std::string> problems_;
  ImGuiTextFilter objectFilter_, fieldFilter_;
  // Objects whose names pass the filter, found when the filter changes (not each frame).
  std::string matchedFor_;
  std::vector<Ref<GameObject>> matches_;
  float timeScale_ = 1;
  bool slidingSpeed_ = false;
};

}  // namespace sc::view
