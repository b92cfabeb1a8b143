/*
 * Describes the path and walker components to the registry under text names. Settable members are
 * bound by member pointer, derived or private state goes through getter lambdas, and the walker's
 * setters are exposed as operations with named parameters.
 */
#include "platform/registry.h"
#include "platform/spline.h"

namespace sc {

void RegisterSplineTypes(Registry& r) {
  r.Enum<PathKind>("PathKind",
                   {{"linear", PathKind::linear}, {"catmullRom", PathKind::catmullRom}});
  r.Component<SplinePath>("SplinePath")
      .Describe("A path through points that walkers follow.")
      .Field("points", &SplinePath::points)
      .Field("closed", &SplinePath::closed)
      // linear: straight from point to point; catmullRom: a curve through the points.
      .Field("kind", &SplinePath::kind)
      .Computed("length", [](const SplinePath& p, ReadContext&) { return FloatJson(p.Length()); });
  // The path field is bound to the bare member, which by itself does not reach BeginWalk; the
  // SetPath operation also restarts the walk when the walker is active and enabled.
  r.Component<SplineWalker>("SplineWalker")
      .Describe("Moves its object along a SplinePath at a speed.")
      .Field("path", &SplineWalker::path)
      .Field("speed", &SplineWalker::speed)
      .Field("moveToPath", &SplineWalker::moveToPath)
      .Field("loop", &SplineWalker::loop)
      // Turns the object to look the way it walks.
      .Field("faceAlong", &SplineWalker::faceAlong)
      .Computed("distance",
                [](const SplineWalker& w, ReadContext&) { return FloatJson(w.distance()); })
      .Computed("finished", [](const SplineWalker& w, ReadContext&) { return Json(w.finished()); })
      .Op("SetPath", &SplineWalker::SetPath)
      .Params({"path"})
      .Op("SetMoveToPath", &SplineWalker::SetMoveToPath)
      .Params({"moveToPath"});
}

}  // namespace sc
