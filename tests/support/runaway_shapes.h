#pragma once
// Two scene shapes that once cost the square of their size from a small file, written as scene
// JSON at any size: the fault matrix plays them, the bench times them.
//
//   ClipEventsScene(n)         one controller whose one 10 s looping state holds n clip events
//                              listed latest first, each calling Stop on the object's emitter
//   PathWalkersScene(w, p)     w looping walkers at different speeds on one path of p points
#include <nlohmann/json.hpp>

#include <string>

namespace sc::test {

inline constexpr double kClipLength = 10;

// Event i of n stands at (n - i - 0.5) / n of the clip: every one inside it, none at 0.
inline double ClipEventTime(int i, int n) {
  return kClipLength * (n - i - 0.5) / n;
}

inline nlohmann::json ClipEventsScene(int events) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < events; ++i)
    list.push_back({{"time", ClipEventTime(i, events)}, {"call", "Stop"}});
  nlohmann::json state = {
      {"name", "Long"}, {"length", kClipLength}, {"loop", true}, {"events", list}};
  return {{"objects",
           {{{"name", "Clip"},
             {"components",
              {{{"type", "ParticleEmitter"}, {"playOnAwake", false}},
               {{"type", "AnimationController"}, {"states", {state}}}}}}}}};
}

// Point k of the path: half a unit on along x each, and half a unit aside every other one.
inline nlohmann::json PathPoint(int k) {
  return nlohmann::json::array({k * 0.5, 0, (k % 2) * 0.5});
}

inline nlohmann::json PathWalkersScene(int walkers, int points) {
  nlohmann::json list = nlohmann::json::array();
  for (int k = 0; k < points; ++k) list.push_back(PathPoint(k));
  nlohmann::json objects = nlohmann::json::array(
      {{{"name", "Path"}, {"components", {{{"type", "SplinePath"}, {"points", list}}}}}});
  for (int i = 0; i < walkers; ++i) {
    objects.push_back({{"name", "Walker" + std::to_string(i)},
                       {"components",
                        {{{"type", "SplineWalker"},
                          {"path", {{"ref", "Path"}, {"component", "SplinePath"}}},
                          {"speed", 1 + i % 7},
                          {"loop", true}}}}});
  }
  return {{"objects", objects}};
}

}  // namespace sc::test
