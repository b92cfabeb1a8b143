#pragma once
// A scene fault: a limit the scene broke at run time (an unset reference, an index outside a
// list). Thrown where it is found, caught around every callback the scene makes, reported once
// per place, and the frame goes on. `where` is the address of the offending field, which the
// scene maps back to a registered field name.
#include <stdexcept>
#include <string>

namespace sc {

class SceneFault : public std::runtime_error {
 public:
  SceneFault(std::string message, const void* where = nullptr)
      : std::runtime_error(std::move(message)), where_(where) {}
  const void* where() const { return where_; }

 private:
  const void* where_;
};

// A reference read while unset (or its target gone). Its field is the place to fix, so the
// fault names the component that holds it, whichever component's code read it.
class UnsetReferenceFault : public SceneFault {
 public:
  explicit UnsetReferenceFault(const void* where) : SceneFault("reference is not set", where) {}
};

// A limit of the whole scene: reported once for the scene, not at each place that meets it.
class SceneLimitFault : public SceneFault {
 public:
  using SceneFault::SceneFault;
};

}  // namespace sc
