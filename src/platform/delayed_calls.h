#pragma once
// Delayed calls: an operation called by its registered name after a time, in game time.
// Due calls run in the delayed-call phase in order of due time, then of scheduling. A call
// scheduled during that phase waits for the next one. Calls are kept while the component's
// object is inactive (they still run), and dropped when the component is destroyed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace sc {

class Scene;
class Component;

class DelayedCalls {
 public:
  void Schedule(const Component& c, std::string_view operation, double dueTime);
  void Cancel(const Component& c);
  void Cancel(const Component& c, std::string_view operation);
  bool IsScheduled(const Component& c, std::string_view operation) const;
  void Run(Scene& scene);
  size_t size() const { return calls_.size(); }

 private:
  struct Call {
    Handle target;
    std::string operation;
    double due;
    uint64_t order;
    bool cancelled;
  };
  std::vector<Call> calls_;
  std::vector<Call> due_;
  uint64_t nextOrder_ = 0;
};

}  // namespace sc
