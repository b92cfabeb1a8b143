#pragma once
// Distances along a path, measured in the world: stops[i] is a world position on the path and
// at[i] how far along it that stands (at[0] = 0, never falling). A path of straight stretches
// has one stop per point (and the first again at the end of a closed one); a curve fills as
// many stops per stretch as its sampling needs. Between two stops the path runs straight.
#include <algorithm>
#include <vector>

#include "platform/core/math.h"

namespace sc {

struct PathTable {
  std::vector<Vec3> stops;
  std::vector<float> at;

  float length() const { return at.empty() ? 0 : at.back(); }
  // The stretch from stops[i - 1] to stops[i]: sums of its length are what `at` holds.
  float StretchLength(size_t i) const { return Distance(stops[i - 1], stops[i]); }
  // Appends a stop; the first stands at 0.
  void Add(Vec3 stop) {
    at.push_back(stops.empty() ? 0 : at.back() + Distance(stops.back(), stop));
    stops.push_back(stop);
  }
  void Clear() {
    stops.clear();
    at.clear();
  }

  // The world position `distance` along (at least one stop; from 0 on): the stop it reaches
  // by halving the table, then straight towards the next. Past the end, or at no number, the
  // last stop.
  Vec3 At(float distance) const {
    size_t n = stops.size();
    if (!(distance <= length())) return stops.back();
    size_t lo = StretchAt(distance);
    if (lo >= n) return stops.back();
    Vec3 prev = stops[lo - 1], next = stops[lo];
    float d = StretchLength(lo);
    if (!(d > 0)) return next;
    return Lerp(prev, next, std::min(1.0f, (distance - at[lo - 1]) / d));
  }

  // The way the path runs `distance` along (at least two stops): the stretch it stands on, from
  // its start stop to its end stop, not normalised; past the end the last stretch. A stretch of
  // no length gives the zero vector.
  Vec3 DirectionAt(float distance) const {
    size_t n = stops.size();
    size_t i = distance <= length() ? StretchAt(distance) : n - 1;
    if (i >= n) i = n - 1;
    return stops[i] - stops[i - 1];
  }

 private:
  // The first stop at or past `distance` (1 .. size); by hand, as a table of huge points may
  // hold a NaN and std::lower_bound would then have no answer to give.
  size_t StretchAt(float distance) const {
    size_t lo = 1, hi = stops.size();
    while (lo < hi) {
      size_t mid = lo + (hi - lo) / 2;
      if (at[mid] < distance)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
};

}  // namespace sc
