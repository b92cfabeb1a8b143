// Undo, redo and what a save writes: each field's value as the edits left it.
#include "edit/edit_history.h"

#include <gtest/gtest.h>

namespace sc {
namespace {

using nlohmann::json;

json Saves(const EditHistory& h) {
  json out = json::object();
  for (const SceneEdit& e : h.ToSave()) out[e.path] = e.value;
  return out;
}

TEST(EditHistory, UndoAndRedoWalkTheEditsAndSaveWritesWhereTheyStand) {
  EditHistory h;
  EXPECT_EQ(h.Undo(), nullptr);
  h.Did("A.active", true, false);
  h.Did("B:T.x", 1, 2);
  h.Did("B:T.x", 2, 3);
  EXPECT_EQ(Saves(h), json({{"A.active", false}, {"B:T.x", 3}}));
  const auto* undone = h.Undo();
  ASSERT_NE(undone, nullptr);
  EXPECT_EQ(undone->before, 2);
  EXPECT_EQ(Saves(h), json({{"A.active", false}, {"B:T.x", 2}}));
  h.Undo();
  // Every edit of B:T.x undone and never saved: the file keeps what it has.
  EXPECT_EQ(Saves(h), json({{"A.active", false}}));
  EXPECT_EQ(h.Redo()->after, 2);
  EXPECT_EQ(h.Redo()->after, 3);
  EXPECT_EQ(h.Redo(), nullptr);
  EXPECT_TRUE(h.unsaved());
}

TEST(EditHistory, AnUndoPastASaveWritesTheValueBack) {
  EditHistory h;
  h.Did("A:T.x", 1, 2);
  h.Saved();
  EXPECT_FALSE(h.unsaved());
  h.Undo();
  EXPECT_TRUE(h.unsaved());
  EXPECT_EQ(Saves(h), json({{"A:T.x", 1}}));
  h.Redo();
  EXPECT_FALSE(h.unsaved());
}

TEST(EditHistory, ANewEditDropsWhatWasUndone) {
  EditHistory h;
  h.Did("A:T.x", 1, 2);
  h.Did("A:T.y", 5, 6);
  h.Saved();
  h.Undo();
  h.Undo();
  h.Did("A:T.z", 0, 9);
  EXPECT_EQ(h.Redo(), nullptr);
  EXPECT_EQ(h.undone(), 0u);
  EXPECT_TRUE(h.unsaved());  // the saved state is gone for good
  // What the save wrote and the undo took away goes back, though it can no longer be redone.
  EXPECT_EQ(Saves(h), json({{"A:T.x", 1}, {"A:T.y", 5}, {"A:T.z", 9}}));
  h.Undo();
  EXPECT_TRUE(h.unsaved());
  EXPECT_EQ(Saves(h), json({{"A:T.x", 1}, {"A:T.y", 5}}));
}

}  // namespace
}  // namespace sc
