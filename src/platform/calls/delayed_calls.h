#pragma once
// Delayed calls: an operation called by its registered name after a time, in game time.
// Due calls run in the delayed-call phase in order of due time, then of scheduling. A call
// scheduled during that phase waits for the next one. Calls are kept while the component's
// object is inactive (they still run), and dropped when the component is destroyed.
//
// Cost follows the calls that move: pending calls sit in a heap by due time, so a phase looks
// only at those due; each component's calls are linked from an index by its slot, so cancelling
// them (as every destroy does) never looks at anyone else's. A cancelled call leaves a dead
// entry in the heap, dropped when it comes up or when dead entries outnumber the live ones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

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
  // Calls waiting to run (cancelled ones not counted).
  size_t size() const { return live_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Call {
    Handle target;
    std::string operation;
    uint64_t order = 0;                   // 0 while the place is free
    uint32_t prev = kNone, next = kNone;  // the owner's other calls
    bool due = false;                     // taken out for the phase running now
  };
  struct Pending {
    double due;
    uint64_t order;
    uint32_t call;
  };
  struct Taken {
    uint32_t call;
    uint64_t order;
  };
  uint32_t NewCall();
  void Free(uint32_t call);
  uint32_t& FirstOf(Handle owner);
  uint32_t FirstOf(Handle owner) const;
  void SqueezeHeap();

  std::vector<Call> calls_;
  std::vector<uint32_t> free_;
  std::vector<Pending> heap_;           // earliest due first, then earliest scheduled
  std::vector<uint32_t> firstByOwner_;  // by the owner's slot
  std::vector<Taken> taken_;            // scratch for the phase running now
  std::string running_;                 // the name of the call running now
  size_t live_ = 0;
  uint64_t nextOrder_ = 1;
};

}  // namespace sc
