#pragma once
// The window's edits, in the order they were made, for undo, redo and save. Save writes each
// edited field's value as the edits left it, never what the play changed since.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "edit/scene_edit.h"

namespace sc {

class EditHistory {
 public:
  struct Entry {
    std::string path;  // a script's set path
    nlohmann::json before, after;
  };

  // An edit made: `path` went from `before` to `after`. What was undone is dropped.
  void Did(std::string path, nlohmann::json before, nlohmann::json after);
  // The edit to take back (set its `before`), or null when there is none; moves back one.
  const Entry* Undo();
  // The edit to make again (set its `after`), or null; moves on one.
  const Entry* Redo();

  // What a save writes, in the order the fields were first edited: each field's value after
  // the edits not undone, or its value before them all when every one was undone since a save
  // wrote it. Fields edited and fully undone without a save between are left as the file has
  // them.
  std::vector<SceneEdit> ToSave() const;
  // The edits now made are in the file.
  void Saved();
  // Edits made or undone since the last save.
  bool unsaved() const { return made_ != savedMade_; }
  size_t done() const { return made_.size(); }
  size_t undone() const { return undone_.size(); }

 private:
  // Every edit ever made, in order; an edit undone and then dropped by a new one stays, so a
  // save still writes the value back that it took away.
  std::vector<Entry> entries_;
  std::vector<bool> isMade_;
  std::vector<size_t> made_, undone_;  // indices: what undo and redo take, last first
  std::vector<size_t> savedMade_;      // made_ at the last save
  std::vector<std::string> written_;   // paths an earlier save wrote
};

}  // namespace sc
