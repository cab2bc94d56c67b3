#include "engine/physics/shape_tests.h"

#include <bit>
#include <cstdint>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

namespace engine {

bool StartsInside(const b2Shape& shape, const b2Transform& xf, b2Vec2 p, b2Vec2 dir) {
  const b2Vec2 lp = b2MulT(xf, p);
  const b2Vec2 ld = b2MulT(xf.q, dir);
  switch (shape.GetType()) {
    case b2Shape::e_polygon: {
      const auto& poly = static_cast<const b2PolygonShape&>(shape);
      for (int i = 0; i < poly.m_count; ++i) {
        const float s = b2Dot(poly.m_normals[i], lp - poly.m_vertices[i]);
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
}  // namespace

bool ShapesTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
  b2DistanceInput input;
  input.proxyA.Set(&a, 0);
  input.proxyB.Set(&b, 0);
  input.transformA = xa;
  input.transformB = xb;
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance <= CoreRadius(a) + CoreRadius(b) + kTouchSlop;
}

}  // namespace engine
