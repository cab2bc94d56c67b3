#pragma once
// Scenes for the motion tests: characters with a box and a Controller2D, walls, one-way platforms
// and wedges of a chosen slope.

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/polygon_collider_2d.h"
#include "game/motion/controller_2d.h"
#include "tests/physics/physics_fixture.h"

namespace game::testing {

using engine::Vec2;
using engine::Vec3;

class MotionFixture : public engine::testing::PhysicsFixture {
 protected:
  // A character whose box (size) stands with its bottom centre at foot; steps once so it has started.
  Controller2D& Character(std::string name, Vec2 foot, Vec2 size = {1, 1}) {
    engine::BoxCollider2D& box = Box(std::move(name), foot + Vec2{0, size.y / 2}, size, "Player");
    auto& c = box.gameObject().AddComponent<Controller2D>();
    c.collisionMask = Mask({"Ground", "Platform"});
    Frames(1);
    return c;
  }
  // A solid block given by its corners.
  engine::BoxCollider2D& Block(std::string name, Vec2 min, Vec2 max) {
    return Box(std::move(name), (min + max) * 0.5f, max - min);
  }
  // A one-way platform 0.1 thick with its top at y, tagged "Through".
  engine::BoxCollider2D& Through(std::string name, float x0, float x1, float y) {
    engine::BoxCollider2D& box = Box(std::move(name), {(x0 + x1) / 2, y - 0.05f}, {x1 - x0, 0.1f}, "Platform");
    box.gameObject().SetTag("Through");
    return box;
  }
  // A right-angled wedge from (x0, y0) rising (or, with rising false, falling) to the right at degrees.
  engine::PolygonCollider2D& Wedge(std::string name, Vec2 at, float length, float degrees, bool rising = true) {
    engine::GameObject& o = Object(std::move(name), at, "Ground");
    auto& wedge = o.AddComponent<engine::PolygonCollider2D>();
    const float h = length * std::tan(degrees * engine::kDegToRad);
    if (rising) wedge.points = {{0, 0, 0}, {length, 0, 0}, {length, h, 0}};
    else wedge.points = {{0, 0, 0}, {length, 0, 0}, {0, h, 0}};
    wedge.Refresh();
    return wedge;
  }
  static Vec3 At(const Controller2D& c) { return c.transform().Position(); }
  static float FootY(const Controller2D& c) { return c.boxcollider->bounds().min.y; }
};

}  // namespace game::testing
