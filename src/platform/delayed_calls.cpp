/*
 * Keeps pending calls in one list and, on each Run, moves those that have come due into a second
 * list, sorts it and invokes each operation through the registry. Cancelling only flags an entry,
 * which the next Run drops. Targets are handles resolved just before each call, so an operation
 * may destroy a later target.
 */
#include "platform/delayed_calls.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/value_context.h"

namespace sc {

void DelayedCalls::Schedule(const Component& c, std::string_view operation, double dueTime) {
  calls_.push_back({c.handle(), std::string(operation), dueTime, nextOrder_++, false});
}

void DelayedCalls::Cancel(const Component& c) {
  for (auto& call : calls_) {
    if (call.target == c.handle()) call.cancelled = true;
  }
  // Reaches calls already taken out by a Run in progress, so one operation can cancel another due
  // in the same pass.
  for (auto& call : due_) {
    if (call.target == c.handle()) call.cancelled = true;
  }
}

void DelayedCalls::Cancel(const Component& c, std::string_view operation) {
  for (auto* list : {&calls_, &due_}) {
    for (auto& call : *list) {
      if (call.target == c.handle() && call.operation == operation) call.cancelled = true;
    }
  }
}

// Looks at waiting calls only: once Run has moved a call to due_, it no longer counts, even before
// it executes.
bool DelayedCalls::IsScheduled(const Component& c, std::string_view operation) const {
  for (auto& call : calls_) {
    if (!call.cancelled && call.target == c.handle() && call.operation == operation) return true;
  }
  return false;
}

void DelayedCalls::Run(Scene& scene) {
  double now = scene.time().time;
  due_.clear();
  size_t out = 0;
  for (size_t i = 0; i < calls_.size(); ++i) {
    Call& call = calls_[i];
    if (call.cancelled) continue;
    // With now at 1.0, a call due at 1.0000000005 runs in this pass.
    if (call.due <= now + kTimeEpsilon) {
      due_.push_back(std::move(call));
    } else {
      // A call that stays where it is must not be moved onto itself: that empties its name.
      if (out != i) calls_[out] = std::move(call);
      ++out;
    }
  }
  calls_.resize(out);
  // std::sort doesn't keep equal elements in place, so order settles ties: of two calls due at
  // 2.0, order 4 runs before 5.
  std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (size_t i = 0; i < due_.size(); ++i) {
    if (due_[i].cancelled) continue;
    void* p = scene.slots().Get(due_[i].target, SlotTable::Kind::Component);
    if (!p) continue;  // destroyed meanwhile
    auto* c = static_cast<Component*>(p);
    const OpInfo* op = scene.registry().FindOp(c->type(), due_[i].operation);
    // The call below passes no arguments, so an operation that takes some is reported and skipped.
    if (!op || op->arity() != 0) {
      scene.ReportFault("no operation without arguments named \"" + due_[i].operation + "\"",
                        c->gameObject().Path(), c->type().name, "");
      continue;
    }
    RuntimeValueContext ctx(scene);
    scene.Guard(c, [&] { op->call(*c, nullptr, 0, ctx); });
  }
  due_.clear();
}

}  // namespace sc
