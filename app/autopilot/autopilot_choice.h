#pragma once
// Where the autopilot's hands go, as plain choices over plain data: which crop to walk to,
// which delivery zone to walk into, and the joystick deflection that gets it there. Kept apart
// from the scene so that each choice can be tested on its own.
//
// Distances are measured on the ground (x and z); heights do not matter to a walker.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/core/math.h"

namespace sc {

// One crop as the autopilot sees it: where it stands, and whether it can be cut right now (it
// is grown and its collider is on) in a field that still needs harvesting.
struct CropSpot {
  Vec3 position;
  bool standing = false;
};

// One delivery zone: where it is, the harvest it holds back for (`have` of `need`), whether
// the autopilot has finished with it, and whether it is full (it takes no more fills, so the
// harvest it holds back for no longer matters: a walk in only shows that it stays shut).
struct ZoneSpot {
  Vec3 position;
  int have = 0;
  int need = 0;
  bool done = false;
  bool full = false;
};

float GroundDistance(Vec3 a, Vec3 b);

// The nearest standing crop; none when no crop stands. Ties go to the first in the list, so
// the walk is the same on every run.
std::optional<size_t> NearestStandingCrop(Vec3 from, std::span<const CropSpot> crops);

// The nearest zone not yet done that is full or whose harvest counter has reached what it asks
// for.
std::optional<size_t> NearestReadyZone(Vec3 from, std::span<const ZoneSpot> zones);

// Full deflection towards `to`, or none once within `arrive` of it: the stick x is world x, the
// stick y world z.
Vec2 StickTowards(Vec3 from, Vec3 to, float arrive);

}  // namespace sc
