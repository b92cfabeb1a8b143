/*
 * Describes the path and its walker to the registry, with the names and doc texts for their
 * fields, properties and operations. Settings are bound straight to the public members, while
 * computed or private state is offered through getter lambdas. Walker operations go through its
 * methods, so SetPath keeps its restart rule.
 */
#include "platform/files/registry.h"
#include "platform/motion/spline.h"

namespace sc {

void RegisterSplineTypes(Registry& r) {
  r.Enum<PathKind>("PathKind",
                   {{"linear", PathKind::linear}, {"catmullRom", PathKind::catmullRom}},
                   "How a path runs between its points: straight, or a curve through them.");
  // The fields need no setter to refresh the measured table: the path compares its points' change
  // count, closed and kind at the next query. Reading length may therefore rebuild the table.
  r.Component<SplinePath>("SplinePath")
      .Describe("A path through points that walkers follow.")
      .Field("points", &SplinePath::points)
      .Doc(
          "The path's points in the path object's local space, joined by straight lines; moving "
          "the object carries the path.")
      .Field("closed", &SplinePath::closed)
      .Doc("True for a path that runs from its last point back to the first.")
      .Field("kind", &SplinePath::kind)
      .Doc("linear: straight from point to point (the default); catmullRom: a centripetal curve "
           "through the points, walked at an even speed.")
      .Property("length", [](const SplinePath& p) { return p.Length(); })
      .Doc("The path's length in world units, the closing stretch included.")
      .NeedsNothing();
  // Speed, loop and faceAlong are read on each update, so a change shows in the next one, but
  // moveToPath is read only when a walk begins. The path field is the bare member, without the
  // restart that SetPath gives. A walk without loop over a length of 10 ends with distance 10 and
  // finished true.
  r.Component<SplineWalker>("SplineWalker")
      .Describe("Moves its object along a SplinePath at a speed.")
      .Field("path", &SplineWalker::path)
      .Doc("The path walked; empty, the object stays put.")
      .Field("speed", &SplineWalker::speed)
      .Doc(
          "World units per second of game time; at or below 0 the walker stands still. 1 by "
          "default.")
      .Field("moveToPath", &SplineWalker::moveToPath)
      .Doc(
          "True: the object first travels from where it is to the path's first point; false: "
          "it is placed there.")
      .Field("loop", &SplineWalker::loop)
      .Doc("True to go round again from the start at the end, rather than stop.")
      .Field("faceAlong", &SplineWalker::faceAlong)
      .Doc("True to turn the object to look the way it walks along the path.")
      .Property("distance", [](const SplineWalker& w) { return w.distance(); })
      .Doc("World units walked along the path; 0 while still travelling to it.")
      .Property("finished", [](const SplineWalker& w) { return w.finished(); })
      .Doc("True once a walk without loop has reached the path's end.")
      .Op("SetPath", &SplineWalker::SetPath)
      .Params({"path"})
      .Doc("Walks path instead; while walking, the walk starts again on it.")
      .Op("SetMoveToPath", &SplineWalker::SetMoveToPath)
      .Params({"moveToPath"})
      .Doc("Sets moveToPath for the next walk.")
      .NeedsNothing();
}

}  // namespace sc
