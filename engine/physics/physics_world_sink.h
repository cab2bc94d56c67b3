#pragma once
// Collects a collider's shapes as Box2D shapes before they become fixtures (inside the physics
// layer only). One sink is reused for every build, so rebuilding allocates nothing once warm.

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

class PhysicsWorld::Sink final : public ShapeSink {
 public:
  struct Entry {
    b2Shape::Type type = b2Shape::e_polygon;
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2EdgeShape edge;
    const b2Shape& Shape() const {
      if (type == b2Shape::e_circle) return circle;
      if (type == b2Shape::e_edge) return edge;
      return polygon;
    }
  };

  void Box(Vec2 center, Vec2 halfSize) override {
    Entry& e = Next(b2Shape::e_polygon);
    e.polygon.SetAsBox(halfSize.x, halfSize.y, {center.x, center.y}, 0.0f);
  }
  void Circle(Vec2 center, float radius) override {
    Entry& e = Next(b2Shape::e_circle);
    e.circle.m_p = {center.x, center.y};
    e.circle.m_radius = radius;
  }
  void Polygon(std::span<const Vec2> points) override {
    b2Vec2 v[b2_maxPolygonVertices];
    const int n = static_cast<int>(std::min<std::size_t>(points.size(), b2_maxPolygonVertices));
    for (int i = 0; i < n; ++i) v[i] = {points[i].x, points[i].y};
    // Box2D asserts (and aborts) on a hull that encloses nothing; bad data loses the shape instead.
    if (!EnclosesArea(v, n)) return;
    Next(b2Shape::e_polygon).polygon.Set(v, n);
  }
  void Edge(Vec2 a, Vec2 b) override { Next(b2Shape::e_edge).edge.SetTwoSided({a.x, a.y}, {b.x, b.y}); }

  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  const Entry& At(int i) const { return entries_[i]; }

 private:
  // Some three of the points span a triangle well above Box2D's welding and mass tolerances.
  static bool EnclosesArea(const b2Vec2* v, int n) {
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        for (int k = j + 1; k < n; ++k) {
          if (std::fabs(b2Cross(v[j] - v[i], v[k] - v[i])) > 1e-4f) return true;
        }
      }
    }
    return false;
  }

  Entry& Next(b2Shape::Type type) {
    if (count_ == static_cast<int>(entries_.size())) entries_.emplace_back();
    Entry& e = entries_[count_++];
    e.type = type;
    return e;
  }
  std::vector<Entry> entries_;
  int count_ = 0;
};

}  // namespace engine
