#include "platform/registry.h"
#include "platform/spline.h"

namespace sc {

void RegisterSplineTypes(Registry& r) {
  r.Component<SplinePath>("SplinePath")
      .Describe("A path through points that walkers follow.")
      .Field("points", &SplinePath::points)
      .Field("closed", &SplinePath::closed)
      .Property("length", [](const SplinePath& p) { return p.Length(); });
  r.Component<SplineWalker>("SplineWalker")
      .Describe("Moves its object along a SplinePath at a speed.")
      .Field("path", &SplineWalker::path)
      .Field("speed", &SplineWalker::speed)
      .Field("moveToPath", &SplineWalker::moveToPath)
      .Field("loop", &SplineWalker::loop)
      .Property("distance", [](const SplineWalker& w) { return w.distance(); })
      .Property("finished", [](const SplineWalker& w) { return w.finished(); })
      .Op("SetPath", &SplineWalker::SetPath)
      .Params({"path"})
      .Op("SetMoveToPath", &SplineWalker::SetMoveToPath)
      .Params({"moveToPath"});
}

}  // namespace sc
