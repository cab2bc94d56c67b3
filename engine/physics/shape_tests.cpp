#include "engine/physics/shape_tests.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/collider.h"

namespace engine {

bool StartsInside(const b2Shape& shape, const b2Transform& xf, b2Vec2 p, b2Vec2 dir) {
  // Vertices, normals and centres are stored in the shape's frame, so the ray is brought there;
  // the direction is only rotated.
  const b2Vec2 lp = b2MulT(xf, p);
  const b2Vec2 ld = b2MulT(xf.q, dir);
  switch (shape.GetType()) {
    case b2Shape::e_polygon: {
      const auto& poly = static_cast<const b2PolygonShape&>(shape);
      for (int i = 0; i < poly.m_count; ++i) {
        const float s = b2Dot(poly.m_normals[i], lp - poly.m_vertices[i]);
        // The polygon is convex, so being outside one face is enough to be outside it.
        if (s > 0.0f) return false;
        // On this face: inside only when heading in through it.
        if (s == 0.0f && b2Dot(poly.m_normals[i], ld) >= 0.0f) return false;
      }
      return true;
    }
    case b2Shape::e_circle: {
      const auto& circle = static_cast<const b2CircleShape&>(shape);
      const b2Vec2 d = lp - circle.m_p;
      const float d2 = b2Dot(d, d);
      const float r2 = circle.m_radius * circle.m_radius;
      return d2 < r2 || (d2 == r2 && b2Dot(d, ld) < 0.0f);
    }
    default:
      return false;  // edges and chains enclose nothing
  }
}

bool CopyBox(const b2Shape& shape, BoxCopy& box) {
  if (shape.GetType() != b2Shape::e_polygon) return false;
  const auto& poly = static_cast<const b2PolygonShape&>(shape);
  if (poly.m_count != 4) return false;
  auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
  const b2Vec2* v = poly.m_vertices;
  const b2Vec2* n = poly.m_normals;
  const bool normals = same(n[0].x, 0.0f) && same(n[0].y, -1.0f) && same(n[1].x, 1.0f) && same(n[1].y, 0.0f) &&
                       same(n[2].x, 0.0f) && same(n[2].y, 1.0f) && same(n[3].x, -1.0f) && same(n[3].y, 0.0f);
  const bool corners = same(v[3].x, v[0].x) && same(v[2].x, v[1].x) && same(v[1].y, v[0].y) && same(v[3].y, v[2].y);
  if (!normals || !corners || !same(poly.m_radius, b2_polygonRadius)) return false;
  box.x0 = v[0].x;
  box.y0 = v[0].y;
  box.x1 = v[2].x;
  box.y1 = v[2].y;
  return true;
}

bool ContainsPoint(const b2Shape& shape, const b2Transform& xf, b2Vec2 p) { return shape.TestPoint(xf, p); }

namespace {
// Circles are points with a radius; polygons and edges count without Box2D's skin.
float CoreRadius(const b2Shape& s) { return s.GetType() == b2Shape::e_circle ? s.m_radius : 0.0f; }

// Box2D's distance between the shapes set in input (radii left out) is within touching distance.
bool Touching(b2DistanceInput& input, float coreRadii, float slop) {
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance <= coreRadii + slop;
}

// Sets the proxy to the shape, or to corners filled from its box copy: b2PolygonShape's
// vertices in its own order, v0 = (x0, y0), v1 = (x1, y0), v2 = (x1, y1), v3 = (x0, y1).
void SetProxy(b2DistanceProxy& proxy, b2Vec2 (&corners)[4], const ColliderShape& s) {
  if (!s.isBox) {
    proxy.Set(s.shape, 0);
    return;
  }
  corners[0] = b2Vec2(s.box.x0, s.box.y0);
  corners[1] = b2Vec2(s.box.x1, s.box.y0);
  corners[2] = b2Vec2(s.box.x1, s.box.y1);
  corners[3] = b2Vec2(s.box.x0, s.box.y1);
  proxy.Set(corners, 4, b2_polygonRadius);
}
}  // namespace

float WidenByTouchSlop(b2AABB& box) {
  const float reach = std::max(std::max(std::fabs(box.lowerBound.x), std::fabs(box.upperBound.x)),
                               std::max(std::fabs(box.lowerBound.y), std::fabs(box.upperBound.y)));
  const float slop = TouchSlop(reach);
  box.lowerBound -= b2Vec2(slop, slop);
  box.upperBound += b2Vec2(slop, slop);
  return slop;
}

bool ShapesTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb, float slop) {
  b2DistanceInput input;
  input.proxyA.Set(&a, 0);
  input.proxyB.Set(&b, 0);
  input.transformA = xa;
  input.transformB = xb;
  return Touching(input, CoreRadius(a) + CoreRadius(b), slop);
}

bool ShapesTouch(const ColliderShape& a, const ColliderShape& b, float slop) {
  const b2Transform& xa = *a.xf;
  const b2Transform& xb = *b.xf;
  if (a.isBox && b.isBox && xa.q.c == 1.0f && xa.q.s == 0.0f && xb.q.c == 1.0f && xb.q.s == 0.0f) {
    // Corners where Box2D puts them (x + 0 * y + p for an unturned body), then the gap between
    // the boxes along each axis (negative where they overlap along it).
    const float gapX = std::max((b.box.x0 + xb.p.x) - (a.box.x1 + xa.p.x), (a.box.x0 + xa.p.x) - (b.box.x1 + xb.p.x));
    const float gapY = std::max((b.box.y0 + xb.p.y) - (a.box.y1 + xa.p.y), (a.box.y0 + xa.p.y) - (b.box.y1 + xb.p.y));
    // Apart along both axes, the nearest points are two corners.
    if (gapX > 0.0f && gapY > 0.0f) return gapX * gapX + gapY * gapY <= slop * slop;
    return std::max(gapX, gapY) <= slop;
  }
  b2DistanceInput input;
  b2Vec2 cornersA[4], cornersB[4];
  SetProxy(input.proxyA, cornersA, a);
  SetProxy(input.proxyB, cornersB, b);
  input.transformA = xa;
  input.transformB = xb;
  // A box's core radius is 0 (a copy is only made of polygons).
  return Touching(input, (a.isBox ? 0.0f : CoreRadius(*a.shape)) + (b.isBox ? 0.0f : CoreRadius(*b.shape)), slop);
}

}  // namespace engine
