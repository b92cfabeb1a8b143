#include "platform/internal/world_moves.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sc::internal {

#if defined(__SSE2__)

namespace {

// Three coordinates of four writes, one register each.
struct Lanes3 {
  __m128 x, y, z;
};

// a × b lane by lane, as Transform's one-object form takes it: a.yzx * b.zxy - a.zxy * b.yzx.
Lanes3 Cross(const Lanes3& a, const Lanes3& b) {
  return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
          _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
          _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}

// v / s with a zero scale giving 0: divided by one instead, then cleared.
__m128 DivideSafely(__m128 v, __m128 s) {
  __m128 zero = _mm_cmpeq_ps(s, _mm_setzero_ps());
  s = _mm_or_ps(_mm_andnot_ps(zero, s), _mm_and_ps(zero, _mm_set1_ps(1.0f)));
  return _mm_andnot_ps(zero, _mm_div_ps(v, s));
}

// x, y, z of a world vector or scale, w left zero.
__m128 Load3(const Vec3& v) {
  double xy;
  std::memcpy(&xy, &v.x, sizeof xy);
  return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_load_ss(&v.z));
}
__m128 Load4(const Quat& q) {
  return _mm_loadu_ps(&q.x);
}

// Four points' x, y, z (w dropped) from one register each, a lane per point.
Lanes3 Transpose3(__m128 a, __m128 b, __m128 c, __m128 d) {
  __m128 xy01 = _mm_unpacklo_ps(a, b), xy23 = _mm_unpacklo_ps(c, d);
  __m128 zw01 = _mm_unpackhi_ps(a, b), zw23 = _mm_unpackhi_ps(c, d);
  return {_mm_movelh_ps(xy01, xy23), _mm_movehl_ps(xy23, xy01), _mm_movelh_ps(zw01, zw23)};
}

}  // namespace

// Writes i .. i+3 (some past the end of a short batch, whose numbers are left unused).
inline __attribute__((always_inline)) void WorldMoves::Convert(int i) {
  const Transform* parent[kLanes];
  for (int l = 0; l < kLanes; ++l) {
    parent[l] = parents_[i + l];
    parent[l]->Refresh();
  }
  Lanes3 p = Transpose3(Load3(parent[0]->worldPosition_), Load3(parent[1]->worldPosition_),
                        Load3(parent[2]->worldPosition_), Load3(parent[3]->worldPosition_));
  Lanes3 s = Transpose3(Load3(parent[0]->worldScale_), Load3(parent[1]->worldScale_),
                        Load3(parent[2]->worldScale_), Load3(parent[3]->worldScale_));
  __m128 q0 = Load4(parent[0]->worldRotation_), q1 = Load4(parent[1]->worldRotation_);
  __m128 q2 = Load4(parent[2]->worldRotation_), q3 = Load4(parent[3]->worldRotation_);
  __m128 w = _mm_movehl_ps(_mm_unpackhi_ps(q2, q3), _mm_unpackhi_ps(q0, q1));
  // The inverse of a unit rotation: its vector part negated.
  __m128 sign = _mm_set1_ps(-0.0f);
  Lanes3 u = Transpose3(_mm_xor_ps(q0, sign), _mm_xor_ps(q1, sign), _mm_xor_ps(q2, sign),
                        _mm_xor_ps(q3, sign));
  Lanes3 v{_mm_sub_ps(_mm_load_ps(x_ + i), p.x), _mm_sub_ps(_mm_load_ps(y_ + i), p.y),
           _mm_sub_ps(_mm_load_ps(z_ + i), p.z)};
  __m128 two = _mm_set1_ps(2.0f);
  Lanes3 t = Cross(u, v);
  t = {_mm_mul_ps(t.x, two), _mm_mul_ps(t.y, two), _mm_mul_ps(t.z, two)};
  Lanes3 c = Cross(u, t);
  _mm_store_ps(x_ + i, DivideSafely(_mm_add_ps(_mm_add_ps(v.x, _mm_mul_ps(t.x, w)), c.x), s.x));
  _mm_store_ps(y_ + i, DivideSafely(_mm_add_ps(_mm_add_ps(v.y, _mm_mul_ps(t.y, w)), c.y), s.y));
  _mm_store_ps(z_ + i, DivideSafely(_mm_add_ps(_mm_add_ps(v.z, _mm_mul_ps(t.z, w)), c.z), s.z));
}

void WorldMoves::Write(int n) {
  // A short batch's last lanes repeat its last write, so they read a real parent.
  for (int l = n; l % kLanes != 0; ++l) {
    parents_[l] = parents_[n - 1];
    x_[l] = x_[n - 1];
    y_[l] = y_[n - 1];
    z_[l] = z_[n - 1];
  }
  for (int i = 0; i < n; i += kLanes) Convert(i);
  for (int i = 0; i < n; ++i) targets_[i]->SetLocalPosition({x_[i], y_[i], z_[i]});
}

#else

void WorldMoves::Write(int n) {
  for (int i = 0; i < n; ++i) targets_[i]->SetPosition({x_[i], y_[i], z_[i]});
}

#endif

}  // namespace sc::internal
