#include "platform/animation.h"
#include "platform/registry.h"

namespace sc {

void RegisterAnimationTypes(Registry& r) {
  (void)r;  // AnimationController and its records register here.
}

}  // namespace sc
