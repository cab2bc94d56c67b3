/*
 * Implements the vector and smoothing helpers that are not inline in the header. They keep no
 * state here; SmoothDamp carries its own from call to call in the caller's velocity.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

Vec2 Vec2::Normalized() const {
  const float m = Magnitude();
  // Vectors this short become zero, which avoids dividing by a length near 0.
  return m > 1e-5f ? *this / m : Vec2{};
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 delta = target - current;
  const float distance = delta.Magnitude();
  // With a negative maxDelta the first test fails even at distance 0, so the second one prevents 0
  // / 0.
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDelta;
}

float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Without this return, a value already at its target would count as overshoot below and lose its
  // velocity.
  if (dt == 0.0f) return current;
  const float s = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / s;
  const float x = omega * dt;
  // k approximates exp(-x) with a polynomial, so no call to exp is needed.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float tmp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * tmp) * k;
  float result = target + (change + tmp) * k;
  // When rising from 0 to 10, a result of 10.2 has passed the target, so it becomes 10 and the
  // velocity 0.
  const bool overshoot = (target - current > 0.0f) ? (result > target) : (result <= target);
  if (overshoot) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

bool PositionsEqual(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

Vec2 Rotate(Vec2 v, float degrees) {
  // Most objects are never turned. cos(0) is 1 and sin(+-0) is +-0, so this is the very same sum.
  if (degrees == 0.0f) return {v.x - v.y * degrees, v.x * degrees + v.y};
  const float r = degrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
