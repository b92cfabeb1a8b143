#pragma once
// Event lists: (target, operation name, optional argument) entries wired in the scene and
// raised by the logic. Targets and operations are resolved once, when the list is loaded.
// Raising calls each entry in order; a fault in one entry is reported and the rest still run.
// An EventList is a handle: assigning one field from another makes both refer to the same
// list, which is how a zone re-points the game manager's camera-arrival list at its own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/field_traits_fwd.h"
#include "platform/ref.h"

namespace sc {

struct OpInfo;
class BoundArg;
class Component;
class Scene;

struct EventEntry {
  Handle target;
  bool targetIsObject = false;  // object built-ins (SetActive) rather than a component's ops
  std::string call;
  const OpInfo* op = nullptr;           // null for object built-ins
  std::optional<bool> active;           // SetActive's flag
  std::shared_ptr<const BoundArg> arg;  // a component operation's argument, converted on load
};

class EventList {
 public:
  EventList() : entries_(std::make_shared<std::vector<EventEntry>>()) {}
  // Copies of a template get their own list, not a share of the template's.
  EventList Clone() const;
  // Raises the list. Given its owner, a fault of a list that raises itself names its field.
  void Invoke(const Component& owner) const;
  void Invoke(Scene& scene) const;
  size_t size() const { return entries_->size(); }
  bool empty() const { return entries_->empty(); }
  const std::vector<EventEntry>& entries() const { return *entries_; }
  std::vector<EventEntry>& entries() { return *entries_; }
  bool SharesWith(const EventList& o) const { return entries_ == o.entries_; }

 private:
  void Raise(Scene& scene, Handle owner) const;
  std::shared_ptr<std::vector<EventEntry>> entries_;
};

template <>
struct FieldTraits<EventList> {
  static std::string Describe() {
    return "an event list [{\"target\": REF, \"call\": NAME, \"arg\": VALUE}]";
  }
  static void Load(EventList& v, const Json& j, ValueContext& ctx);
  static Json Save(const EventList& v, ReadContext& ctx);
  static void Remap(EventList& v, const HandleMap& m);
};

}  // namespace sc
