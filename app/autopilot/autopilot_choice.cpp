/*
 * A walk is settled in two steps: a nearest-of scan picks an index into the caller's list, and
 * StickTowards turns that target into a stick of length one. Nothing is kept between calls.
 */
#include "autopilot/autopilot_choice.h"

#include <cmath>

namespace sc {

float GroundDistance(Vec3 a, Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

std::optional<size_t> NearestStandingCrop(Vec3 from, std::span<const CropSpot> crops) {
  std::optional<size_t> best;
  float bestDistance = 0;
  for (size_t i = 0; i < crops.size(); ++i) {
    if (!crops[i].standing) continue;
    float d = GroundDistance(from, crops[i].position);
    if (!best || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<size_t> NearestReadyZone(Vec3 from, std::span<const ZoneSpot> zones) {
  std::optional<size_t> best;
  float bestDistance = 0;
  for (size_t i = 0; i < zones.size(); ++i) {
    const ZoneSpot& z = zones[i];
    if (z.done || (!z.full && z.have < z.need)) continue;
    float d = GroundDistance(from, z.position);
    if (!best || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Vec2 StickTowards(Vec3 from, Vec3 to, float arrive) {
  float d = GroundDistance(from, to);
  // Put as !(d > arrive) so that a NaN distance gives no stick either; the second test keeps a
  // near-zero d out of the divisions even when `arrive` is 0.
  if (!(d > arrive) || d < 1e-6f) return {};
  return {(to.x - from.x) / d, (to.z - from.z) / d};
}

}  // namespace sc
