#pragma once
// The overlay beside the game: run controls (pause, one frame, game speed), frame time, the
// object tree, and the picked object's components with every registered field read live
// through the same paths a script's query uses.
#include <string>
#include <vector>

#include "platform/query_path.h"
#include "platform/ref.h"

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

 private:
  struct Row {
    std::string label;  // "Type.field"
    std::string text;   // the query path, for a script
    QueryPath path;
  };
  void Tree(const GameObject& object);
  void Fields(Scene& scene);
  void BuildRows(const GameObject& object);

  Ref<GameObject> picked_;
  void SpeedSlider(double timeScale, Hands& hands);

  Ref<GameObject> rowsFor_;  // the object rows_ were built for
  size_t rowsComponents_ = 0;
  std::vector<Row> rows_;
  float timeScale_ = 1;
  bool slidingSpeed_ = false;
};

}  // namespace sc::view
