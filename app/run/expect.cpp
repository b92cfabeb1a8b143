/*
 * Compares JSON values read from a run with wanted ones. Same recurses through lists and objects,
 * Near stays on flat numbers, and AngleTo turns both sides into unit quaternions first. A mismatch
 * in shape gives false, or -1 from AngleTo.
 */
#include "run/expect.h"

#include <cmath>
#include <optional>

#include "platform/core/math.h"

namespace sc {

bool Same(const Json& value, const Json& wanted) {
  if (value.is_number() && wanted.is_number()) {
    return std::fabs(value.get<double>() - wanted.get<double>()) <= kEqualsTolerance;
  }
  if (value.is_array() && wanted.is_array()) {
    if (value.size() != wanted.size()) return false;
    for (size_t i = 0; i < value.size(); ++i) {
      if (!Same(value[i], wanted[i])) return false;
    }
    return true;
  }
  if (value.is_object() && wanted.is_object()) {
    // With equal sizes, finding each wanted key in the value proves that the two key sets match.
    if (value.size() != wanted.size()) return false;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
      if (!value.contains(it.key()) || !Same(value[it.key()], it.value())) return false;
    }
    return true;
  }
  return value == wanted;
}

bool Near(const Json& value, const Json& wanted, double tolerance) {
  if (value.is_number() && wanted.is_number()) {
    return std::fabs(value.get<double>() - wanted.get<double>()) <= tolerance;
  }
  // Two empty lists pass, and a nested list fails, since its entries are not numbers.
  if (!value.is_array() || !wanted.is_array() || value.size() != wanted.size()) return false;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number() || !wanted[i].is_number() ||
        std::fabs(value[i].get<double>() - wanted[i].get<double>()) > tolerance) {
      return false;
    }
  }
  return true;
}

namespace {

struct DQuat {
  double x, y, z, w;
};

// In double: the float quaternion of an Euler angle is exact enough, but the angle between two
// nearly equal rotations is not when taken with acos in float.
std::optional<DQuat> RotationOf(const Json& j) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return std::nullopt;
  for (const Json& x : j) {
    if (!x.is_number()) return std::nullopt;
  }
  if (j.size() == 3) {
    Quat q = Euler({j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
    return DQuat{q.x, q.y, q.z, q.w};
  }
  DQuat q{j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()};
  double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Written as a negation so that a NaN length is refused too, along with one too near zero to
  // divide by.
  if (!(n > 1e-12)) return std::nullopt;
  return DQuat{q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

double AngleTo(const Json& value, const Json& wanted) {
  auto a = RotationOf(value), b = RotationOf(wanted);
  if (!a || !b) return -1;
  // The rotation between them is conj(a) * b; its angle is 2 atan2(|vector part|, |w|).
  double w = a->w * b->w + a->x * b->x + a->y * b->y + a->z * b->z;
  double x = a->w * b->x - a->x * b->w - a->y * b->z + a->z * b->y;
  double y = a->w * b->y + a->x * b->z - a->y * b->w - a->z * b->x;
  double z = a->w * b->z - a->x * b->y + a->y * b->x - a->z * b->w;
  double v = std::sqrt(x * x + y * y + z * z);
  // The absolute value makes q and -q, which are one rotation, give the same angle, within 0 to
  // 180. A quarter turn has v = |w| = 0.7071, so atan2 gives 45 degrees, doubled to 90.
  return 2.0 * std::atan2(v, std::fabs(w)) * 180.0 / kPi;
}

}  // namespace sc
