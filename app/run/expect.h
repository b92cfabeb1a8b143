#pragma once
// How expectations compare what was read with what was wanted.
//   Same        equals: exact, but numbers within 1e-6 (also inside lists and records)
//   Near        each number (alone or in a vector) within a tolerance
//   AngleTo     degrees between two rotations, each given as Euler [x, y, z] or a quaternion
//               [x, y, z, w]; negative when either is not a rotation
#include <nlohmann/json.hpp>

namespace sc {

using Json = nlohmann::json;

inline constexpr double kEqualsTolerance = 1e-6;
inline constexpr double kNearTolerance = 1e-4;

bool Same(const Json& value, const Json& wanted);
bool Near(const Json& value, const Json& wanted, double tolerance);
double AngleTo(const Json& value, const Json& wanted);

}  // namespace sc
