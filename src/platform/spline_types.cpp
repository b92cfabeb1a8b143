#include "platform/registry.h"
#include "platform/spline.h"

namespace sc {

void RegisterSplineTypes(Registry& r) {
  (void)r;  // SplinePath and SplineWalker register here.
}

}  // namespace sc
