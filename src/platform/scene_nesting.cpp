// The scene's bound on calls that reach themselves within one frame (Scene::kMaxNesting): the
// levels under way, and the fault that names the loop when a chain goes too deep.
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc {

namespace {

using Kind = Scene::NestLevel::Kind;

// Whether two levels are the same step of a loop. A list is itself whoever raises it (fields
// may share one list); the rest are the same call on the same thing.
bool SameStep(const Scene::NestLevel& a, const Scene::NestLevel& b) {
  if (a.kind != b.kind || a.id != b.id) return false;
  return a.kind == Kind::List || (a.who == b.who && a.name == b.name);
}

// A chain with no step that repeats (copies of copies are new objects each time) is shown by
// its ends: this many levels at each.
constexpr size_t kChainEnds = 3;

}  // namespace

bool Scene::EnterNesting(const NestLevel& level) {
  if (nestStopped_) return false;
  bool counts = level.kind != Kind::Operation;
  if (counts && nestDepth_ >= kMaxNesting) {
    nestStopped_ = true;
    std::string message = "calls nest past " + std::to_string(kMaxNesting) +
                          " levels in one frame; the innermost was not made and the chain "
                          "stopped there: " +
                          NestChain(level);
    nestFault_ = {time_.realtimeSinceStartup, time_.frameCount, message, "", "", ""};
    ReportFault(std::move(message), "", "", "");
    return false;
  }
  nesting_.push_back(level);
  if (counts) ++nestDepth_;
  return true;
}

void Scene::LeaveNesting() {
  if (nesting_.back().kind != Kind::Operation) --nestDepth_;
  nesting_.pop_back();
  if (nesting_.empty()) nestStopped_ = false;
}

// "Path:Type.member" for the level at `at` (nesting_.size() for the one refused).
std::string Scene::NestLabel(size_t at, const NestLevel& level) const {
  auto component = [&](Handle h) {
    return static_cast<const Component*>(slots_.Get(h, SlotTable::Kind::Component));
  };
  auto object = [&](Handle h) {
    return static_cast<const GameObject*>(slots_.Get(h, SlotTable::Kind::Object));
  };
  switch (level.kind) {
    case Kind::List: {
      const Component* owner = component(level.who);
      std::string field = owner ? FieldNameAt(*owner, level.field) : "";
      // Raised without its owner said: most likely a field of the operation's target below.
      for (size_t i = at; field.empty() && i-- > 0;) {
        if (nesting_[i].kind != Kind::Operation) continue;
        if (const Component* raiser = component(nesting_[i].who)) {
          field = FieldNameAt(*raiser, level.field);
          if (!field.empty()) owner = raiser;
        }
        break;
      }
      if (!owner) return "(an event list)";
      return PathOf(*owner) + "." + (field.empty() ? "(an event list it was handed)" : field);
    }
    case Kind::Operation:
    case Kind::Routine: {
      std::string what = level.kind == Kind::Routine ? "(a routine)" : std::string(level.name);
      if (const Component* c = component(level.who)) return PathOf(*c) + "." + what;
      if (const GameObject* o = object(level.who)) return o->Path() + "." + what;
      return "(gone)." + what;
    }
    case Kind::Copy: {
      const GameObject* o = object(level.who);
      return "a copy of " + (o ? o->Path() : std::string("(gone)"));
    }
    case Kind::Switch: {
      const GameObject* o = object(level.who);
      return (o ? o->Path() : std::string("(gone)")) + ".SetActive(" + std::string(level.name) +
             ")";
    }
  }
  return "";
}

// The loop the chain went round, from where it was entered and back to it, as labels joined
// by arrows; a chain without a loop by its outermost and innermost levels.
std::string Scene::NestChain(const NestLevel& innermost) const {
  size_t n = nesting_.size();
  auto levelAt = [&](size_t i) -> const NestLevel& { return i == n ? innermost : nesting_[i]; };
  size_t repeat = n;
  for (size_t i = n; i-- > 0;) {
    if (SameStep(nesting_[i], innermost)) {
      repeat = i;
      break;
    }
  }
  std::vector<size_t> shown;
  if (repeat < n) {
    size_t period = n - repeat, start = repeat;
    while (start > 0 && SameStep(nesting_[start - 1], levelAt(start - 1 + period))) --start;
    // Read from a step like the one refused (a list, not the operation a lead-in called).
    while (levelAt(start).kind != innermost.kind) ++start;
    for (size_t i = start; i <= start + period; ++i) shown.push_back(i);
  } else {
    for (size_t i = 0; i <= n; ++i) {
      if (i < kChainEnds || i + kChainEnds > n) shown.push_back(i);
    }
  }
  std::string chain;
  for (size_t k = 0; k < shown.size(); ++k) {
    if (k > 0) chain += shown[k] == shown[k - 1] + 1 ? " → " : " → ... → ";
    chain += NestLabel(shown[k], levelAt(shown[k]));
  }
  return chain;
}

}  // namespace sc
