#pragma once
// Event lists whose wiring reaches themselves: a list calls an operation that is declared to
// raise a list of its target (OpInfo::raises), which calls ... back to the first. A run stops
// such a chain at Scene::kMaxNesting; validate warns about it beforehand. Only what the file
// shows is followed: an object's SetActive, an operation without a declaration and a list
// re-pointed at run time add nothing, so the check never guesses.
#include <string>
#include <vector>

namespace sc {

class Component;
class Scene;

// A component as the file placed it: its JSON path ("objects[0].components[1]").
struct PlacedComponent {
  const Component* component;
  std::string path;
};

struct EventLoop {
  std::string where;  // the JSON path of the loop's first list
  std::string chain;  // "Zone:SimpleTriggerHandler.AllCounterFullEvent → ... → (the same)"
};

// One loop for each group of lists that reach one another, the shortest through the group's
// first list in file order; in file order. Cost follows the lists and their entries.
std::vector<EventLoop> FindEventLoops(const Scene& scene,
                                      const std::vector<PlacedComponent>& placed);

}  // namespace sc
