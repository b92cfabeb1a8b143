/*
 * Keeps calls in reusable places, linked per owner slot, with a separate heap that orders them by
 * due time. Cancelling frees only the place; the heap entry stays and is recognised later because
 * its order number no longer matches. Run first takes out all that is due, then frees each place
 * and calls the operation by name.
 */
#include "platform/calls/delayed_calls.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/value_context.h"

namespace sc {

namespace {
// std::*_heap keeps the greatest first; the earliest call must come first.
struct Later {
  template <class P>
  bool operator()(const P& a, const P& b) const {
    // With equal due times the lower order wins: of orders 3 and 5, both due at 2.0, 3 runs first.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }
};
}  // namespace

uint32_t& DelayedCalls::FirstOf(Handle owner) {
  // Growing moves the index, so the returned reference holds only until a later slot makes it grow
  // again.
  if (owner.slot >= firstByOwner_.size()) firstByOwner_.resize(owner.slot + 1, kNone);
  return firstByOwner_[owner.slot];
}

uint32_t DelayedCalls::FirstOf(Handle owner) const {
  return owner.slot < firstByOwner_.size() ? firstByOwner_[owner.slot] : kNone;
}

// May grow calls_, so a reference to a Call must be taken after this, as Schedule does.
uint32_t DelayedCalls::NewCall() {
  if (!free_.empty()) {
    uint32_t i = free_.back();
    free_.pop_back();
    return i;
  }
  calls_.emplace_back();
  return static_cast<uint32_t>(calls_.size() - 1);
}

void DelayedCalls::Free(uint32_t i) {
  Call& call = calls_[i];
  if (call.prev != kNone) {
    calls_[call.prev].next = call.next;
  } else {
    FirstOf(call.target) = call.next;
  }
  if (call.next != kNone) calls_[call.next].prev = call.prev;
  // Run already took due calls off the count; subtracting again would make it too low.
  if (!call.due) --live_;
  // Orders start at 1, so 0 matches no heap or taken entry.
  call.order = 0;
  call.prev = call.next = kNone;
  call.due = false;
  free_.push_back(i);
}

void DelayedCalls::Schedule(const Component& c, std::string_view operation, double dueTime) {
  uint32_t i = NewCall();
  Call& call = calls_[i];
  call.target = c.handle();
  call.operation.assign(operation);
  call.order = nextOrder_++;
  uint32_t& first = FirstOf(call.target);
  call.prev = kNone;
  call.next = first;
  if (first != kNone) calls_[first].prev = i;
  first = i;
  ++live_;
  heap_.push_back({dueTime, call.order, i});
  std::push_heap(heap_.begin(), heap_.end(), Later{});
  // With 70 entries, 34 live calls trigger a squeeze (70 > 68) and 35 do not; up to 64 entries,
  // dead ones are left to come up.
  if (heap_.size() > 64 && heap_.size() > 2 * live_) SqueezeHeap();
}

void DelayedCalls::Cancel(const Component& c) {
  for (uint32_t i = FirstOf(c.handle()); i != kNone;) {
    // Read before Free, which resets the link to kNone and would end the walk early.
    uint32_t next = calls_[i].next;
    Free(i);
    i = next;
  }
}

void DelayedCalls::Cancel(const Component& c, std::string_view operation) {
  for (uint32_t i = FirstOf(c.handle()); i != kNone;) {
    uint32_t next = calls_[i].next;
    // The list goes by slot alone, so the full handle is compared as well.
    if (calls_[i].target == c.handle() && calls_[i].operation == operation) Free(i);
    i = next;
  }
}

bool DelayedCalls::IsScheduled(const Component& c, std::string_view operation) const {
  for (uint32_t i = FirstOf(c.handle()); i != kNone; i = calls_[i].next) {
    const Call& call = calls_[i];
    // A call already taken for the running phase no longer counts, even if its turn is still to
    // come.
    if (!call.due && call.target == c.handle() && call.operation == operation) return true;
  }
  return false;
}

// Drops the heap's dead entries: cancelled calls, and places reused since.
void DelayedCalls::SqueezeHeap() {
  std::erase_if(heap_, [&](const Pending& p) {
    const Call& call = calls_[p.call];
    return call.order != p.order || call.due;
  });
  // Erasing from the middle breaks the heap order, which push_heap and pop_heap rely on.
  std::make_heap(heap_.begin(), heap_.end(), Later{});
}

void DelayedCalls::Run(Scene& scene) {
  double now = scene.time().time;
  // Everything due is taken before anything runs, so what the calls schedule waits.
  taken_.clear();
  while (!heap_.empty() && heap_.front().due <= now + kTimeEpsilon) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Pending p = heap_.back();
    heap_.pop_back();
    Call& call = calls_[p.call];
    if (call.order != p.order || call.due) continue;  // cancelled
    call.due = true;
    --live_;
    taken_.push_back({p.call, p.order});
  }
  for (size_t k = 0; k < taken_.size(); ++k) {
    Taken t = taken_[k];
    // Place 3 taken with order 7, then cancelled and reused with order 12, is skipped: the new
    // call waits for its own heap entry.
    if (calls_[t.call].order != t.order) continue;  // cancelled meanwhile
    Handle target = calls_[t.call].target;
    // The name outlives the call's place, which a call made from inside may reuse; swapped,
    // so both strings keep their storage and a steady frame allocates nothing.
    std::string& operation = running_;
    operation.swap(calls_[t.call].operation);
    Free(t.call);
    void* p = scene.slots().Get(target, SlotTable::Kind::Component);
    if (!p) continue;  // destroyed meanwhile
    auto* c = static_cast<Component*>(p);
    const OpInfo* op = scene.registry().FindOp(c->type(), operation);
    // The place is already freed, so a wrong name is reported once for each scheduled call and not
    // retried.
    if (!op || op->arity() != 0) {
      scene.ReportFault("no operation without arguments named \"" + operation + "\"", *c, "");
      continue;
    }
    RuntimeValueContext ctx(scene);
    scene.Guard(c, [&] { op->call(*c, nullptr, 0, ctx); });
  }
  taken_.clear();
}

}  // namespace sc
