#pragma once
// A copy of a box shape and of its body's place, kept beside the shape so that rays can test the
// box without reading the Box2D shape or body (at 10,000 characters each such read is a cache
// miss). Inside the physics layer only.

#include <cmath>

#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <box2d/b2_math.h>

class b2Shape;

namespace engine {

// A box polygon as b2PolygonShape::SetAsBox makes it without a turn, copied with the transform of
// its body, so that rays can test it without reading the shape or the body: corners
// v0 = (x0, y0), v1 = (x1, y0), v2 = (x1, y1), v3 = (x0, y1) in the body frame, with the normals
// (0, -1), (1, 0), (0, 1), (-1, 0) of faces 0 to 3 (every zero a positive one).
struct BoxCopy {
  float px = 0.0f, py = 0.0f, c = 1.0f, s = 0.0f;  // the body's transform
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  void SetPlace(const b2Transform& xf) {
    px = xf.p.x;
    py = xf.p.y;
    c = xf.q.c;
    s = xf.q.s;
  }
};
// True, filling in box's corners (not its place), when the shape is a polygon of exactly that
// form with Box2D's polygon radius, bit for bit; false for any other shape.
bool CopyBox(const b2Shape& shape, BoxCopy& box);

// b2PolygonShape::ComputeAABB for a copied box at its copied place, with the same operations
// (CopyBox takes only boxes with Box2D's polygon radius).
[[gnu::always_inline]] inline void BoxAABB(const BoxCopy& b, b2AABB* aabb) {
  const b2Vec2 r(b2_polygonRadius, b2_polygonRadius);
  if (b.c == 1.0f && b.s == 0.0f) {
    // Unturned (s may be -0): 1 * x is x and s * y a zero, so every corner below is (x + px,
    // y + py) but for the sign of a zero, which adding or taking away the radius washes out.
    const float ax = b.x0 + b.px, bx = b.x1 + b.px, ay = b.y0 + b.py, by = b.y1 + b.py;
    aabb->lowerBound = b2Vec2(ax < bx ? ax : bx, ay < by ? ay : by) - r;
    aabb->upperBound = b2Vec2(ax > bx ? ax : bx, ay > by ? ay : by) + r;
    return;
  }
  auto place = [&b](float x, float y) {
    return b2Vec2((b.c * x - b.s * y) + b.px, (b.s * x + b.c * y) + b.py);
  };
  const b2Vec2 corners[3] = {place(b.x1, b.y0), place(b.x1, b.y1), place(b.x0, b.y1)};
  b2Vec2 lower = place(b.x0, b.y0);
  b2Vec2 upper = lower;
  for (const b2Vec2& v : corners) {
    lower = b2Vec2(lower.x < v.x ? lower.x : v.x, lower.y < v.y ? lower.y : v.y);
    upper = b2Vec2(upper.x > v.x ? upper.x : v.x, upper.y > v.y ? upper.y : v.y);
  }
  aabb->lowerBound = lower - r;
  aabb->upperBound = upper + r;
}

// b2PolygonShape::RayCast for a copied box at any turn, with the same operations in the same
// order (its normals' products written out), so the same fraction and normal to the bit.
[[gnu::noinline]] inline bool RayCastTurnedBox(const BoxCopy& b, const b2RayCastInput& input,
                                               b2RayCastOutput* output) {
  // The ray in the box's frame.
  const float ax = input.p1.x - b.px, ay = input.p1.y - b.py;
  const float bx = input.p2.x - b.px, by = input.p2.y - b.py;
  const float p1x = b.c * ax + b.s * ay, p1y = -b.s * ax + b.c * ay;
  const float p2x = b.c * bx + b.s * by, p2y = -b.s * bx + b.c * by;
  const float dx = p2x - p1x, dy = p2y - p1y;
  float lower = 0.0f, upper = input.maxFraction;
  int index = -1;
  // Face i with normal (nx, ny) through (vx, vy): false when the segment misses the box.
  auto face = [&](int i, float nx, float ny, float vx, float vy) {
    const float numerator = nx * (vx - p1x) + ny * (vy - p1y);
    const float denominator = nx * dx + ny * dy;
    if (denominator == 0.0f) {
      if (numerator < 0.0f) return false;
    } else if (denominator < 0.0f && numerator < lower * denominator) {
      lower = numerator / denominator;  // the segment enters this half-space
      index = i;
    } else if (denominator > 0.0f && numerator < upper * denominator) {
      upper = numerator / denominator;  // it leaves it
    }
    return !(upper < lower);
  };
  if (!face(0, 0.0f, -1.0f, b.x0, b.y0) || !face(1, 1.0f, 0.0f, b.x1, b.y0) || !face(2, 0.0f, 1.0f, b.x1, b.y1) ||
      !face(3, -1.0f, 0.0f, b.x0, b.y1) || index < 0) {
    return false;
  }
  const float nx = index == 1 ? 1.0f : index == 3 ? -1.0f : 0.0f;
  const float ny = index == 0 ? -1.0f : index == 2 ? 1.0f : 0.0f;
  output->fraction = lower;
  output->normal = b2Vec2(b.c * nx - b.s * ny, b.s * nx + b.c * ny);
  return true;
}

// RayCastTurnedBox, with the same answer to the bit, shortened for an unturned box (almost every
// box of a level): turning by cos 1 and sin 0 adds only zeros to each coordinate, and so does
// every product of a normal's zero, which changes no value, only (perhaps) the sign of a zero sum.
// The tests of the faces only compare, where that sign does not count; it shows only in a
// fraction of exactly zero (a ray that starts on the face it enters), and such rays, as well as
// any whose sums could overflow (where a zero's product would be no number), take the long way.
[[gnu::always_inline]] inline bool RayCastBox(const BoxCopy& b, const b2RayCastInput& input, b2RayCastOutput* output) {
  if (!(b.c == 1.0f && b.s == 0.0f)) return RayCastTurnedBox(b, input, output);
  // The ray in the box's frame, and how far its start lies inside each face's line.
  const float ax = input.p1.x - b.px, ay = input.p1.y - b.py;
  const float dx = (input.p2.x - b.px) - ax, dy = (input.p2.y - b.py) - ay;
  const float ex0 = b.x0 - ax, ex1 = b.x1 - ax, ey0 = b.y0 - ay, ey1 = b.y1 - ay;
  if (!std::isfinite(ex0 + ex1 + ey0 + ey1 + dx + dy)) return RayCastTurnedBox(b, input, output);
  float lower = 0.0f, upper = input.maxFraction;
  int index = -1;
  auto face = [&](int i, float numerator, float denominator) __attribute__((always_inline)) {
    if (denominator == 0.0f) {
      if (numerator < 0.0f) return false;
    } else if (denominator < 0.0f && numerator < lower * denominator) {
      lower = numerator / denominator;
      index = i;
    } else if (denominator > 0.0f && numerator < upper * denominator) {
      upper = numerator / denominator;
    }
    return !(upper < lower);
  };
  // Faces 0 to 3: normals (0, -1), (1, 0), (0, 1), (-1, 0) through (x0, y0), (x1, y0), (x1, y1), (x0, y1).
  if (!face(0, -ey0, -dy) || !face(1, ex1, dx) || !face(2, ey1, dy) || !face(3, -ex0, -dx) || index < 0) return false;
  if (lower == 0.0f) return RayCastTurnedBox(b, input, output);
  output->fraction = lower;
  // The normal of the face turned by (1, 0) (or (1, -0)): its zeros all come out positive.
  output->normal = b2Vec2(index == 1 ? 1.0f : index == 3 ? -1.0f : 0.0f, index == 0 ? -1.0f : index == 2 ? 1.0f : 0.0f);
  return true;
}

// StartsInside for a copied box, with the same operations.
[[gnu::always_inline]] inline bool StartsInsideBox(const BoxCopy& b, b2Vec2 p, b2Vec2 dir) {
  const float px = p.x - b.px, py = p.y - b.py;
  const float lx = b.c * px + b.s * py, ly = -b.s * px + b.c * py;
  const float dx = b.c * dir.x + b.s * dir.y, dy = -b.s * dir.x + b.c * dir.y;
  auto outside = [&](float nx, float ny, float vx, float vy) {
    const float s = nx * (lx - vx) + ny * (ly - vy);
    // On the face: inside only when heading in through it.
    return s > 0.0f || (s == 0.0f && nx * dx + ny * dy >= 0.0f);
  };
  return !(outside(0.0f, -1.0f, b.x0, b.y0) || outside(1.0f, 0.0f, b.x1, b.y0) || outside(0.0f, 1.0f, b.x1, b.y1) ||
           outside(-1.0f, 0.0f, b.x0, b.y1));
}

}  // namespace engine
