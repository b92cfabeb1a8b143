#pragma once
// Centripetal Catmull-Rom through world points, sampled into a path table: each stretch between
// two points gets kCurveSamples stops, so a walker on the table moves at an even speed along the
// curve (straight between stops, as close as 1/16 of a stretch allows).
#include <cstddef>

#include "platform/core/math.h"
#include "platform/internal/path_table.h"

namespace sc {

inline constexpr int kCurveSamples = 16;

// Fills `table` with the curve through points[0..n) (n >= 2): open, the curve starts and ends on
// the first and last point; closed, it runs on from the last point back to the first.
void SampleCatmullRom(const Vec3* points, size_t n, bool closed, PathTable& table);

}  // namespace sc
