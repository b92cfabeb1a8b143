/*
 * Keeps edits in a list that only grows and moves their indices between a made and an undone
 * stack. Undo and Redo just hand back an entry; applying its value is left to the caller. Saved
 * records the paths ToSave yields at that moment, so it belongs right after the write, before
 * another edit or undo.
 */
#include "edit/edit_history.h"

#include <algorithm>

namespace sc {

void EditHistory::Did(std::string path, nlohmann::json before, nlohmann::json after) {
  undone_.clear();
  made_.push_back(entries_.size());
  entries_.push_back({std::move(path), std::move(before), std::move(after)});
  isMade_.push_back(true);
}

const EditHistory::Entry* EditHistory::Undo() {
  if (made_.empty()) return nullptr;
  size_t i = made_.back();
  made_.pop_back();
  undone_.push_back(i);
  isMade_[i] = false;
  // Points into entries_, so a later Did may leave it dangling.
  return &entries_[i];
}

const EditHistory::Entry* EditHistory::Redo() {
  if (undone_.empty()) return nullptr;
  size_t i = undone_.back();
  undone_.pop_back();
  made_.push_back(i);
  isMade_[i] = true;
  return &entries_[i];
}

std::vector<SceneEdit> EditHistory::ToSave() const {
  // Per field: the last edit made gives its value; with none made, the first one undone gives
  // the value from before them all.
  std::vector<SceneEdit> out;
  std::vector<bool> fromMade;
  // With speed edited 1 to 2 and then 2 to 3, undoing the second gives 2; undoing both gives 1,
  // kept below only if a save had written speed.
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    auto it =
        std::find_if(out.begin(), out.end(), [&](const SceneEdit& s) { return s.path == e.path; });
    if (it == out.end()) {
      out.push_back({e.path, isMade_[i] ? e.after : e.before});
      fromMade.push_back(isMade_[i]);
    } else if (isMade_[i]) {
      it->value = e.after;
      fromMade[static_cast<size_t>(it - out.begin())] = true;
    }
  }
  std::vector<SceneEdit> kept;
  for (size_t k = 0; k < out.size(); ++k) {
    bool wasWritten = std::find(written_.begin(), written_.end(), out[k].path) != written_.end();
    if (fromMade[k] || wasWritten) kept.push_back(std::move(out[k]));
  }
  return kept;
}

void EditHistory::Saved() {
  for (const SceneEdit& e : ToSave()) {
    if (std::find(written_.begin(), written_.end(), e.path) == written_.end())
      written_.push_back(e.path);
  }
  // Indices are compared, not values: undo then redo counts as saved, the same edit made anew does
  // not.
  savedMade_ = made_;
}

}  // namespace sc
