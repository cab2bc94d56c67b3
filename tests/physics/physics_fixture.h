#pragma once
// Small scenes for physics and motion tests: boxes, circles and tile maps on named layers, and a
// behaviour that records the trigger reports it receives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/tile_map.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60.0f;

// Records "Enter Other", "Stay Other", "Exit Other" (by the other collider's object name).
class TriggerLog final : public Component {
 public:
  static constexpr std::string_view kTypeName = "TriggerLog";
  std::vector<std::string> lines;
  void OnTriggerEnter(Collider& other) override { lines.push_back("Enter " + other.gameObject().name()); }
  void OnTriggerStay(Collider& other) override { lines.push_back("Stay " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { lines.push_back("Exit " + other.gameObject().name()); }
  // Returns and forgets the lines so far.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  Scene scene{"Physics"};

  PhysicsWorld& physics() { return scene.Module<PhysicsWorld>(); }

  static int Layer(std::string_view name) { return Layers::NameToLayer(name); }
  static LayerMask Mask(std::initializer_list<std::string_view> names) { return Layers::Mask(names); }

  GameObject& Object(std::string name, Vec2 pos, std::string_view layer) {
    GameObject& o = scene.CreateObject(std::move(name));
    o.SetLayer(Layer(layer));
    o.transform().SetPosition(Vec3(pos));
    return o;
  }
  BoxCollider2D& Box(std::string name, Vec2 center, Vec2 size, std::string_view layer = "Ground", bool trigger = false) {
    GameObject& o = Object(std::move(name), center, layer);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    box.Refresh();
    return box;
  }
  CircleCollider2D& Circle(std::string name, Vec2 center, float radius, std::string_view layer = "Ground",
                           bool trigger = false) {
    GameObject& o = Object(std::move(name), center, layer);
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.radius = radius;
    circle.isTrigger = trigger;
    circle.Refresh();
    return circle;
  }
  // A tile map with its bottom-left corner at origin (rows top first, tile size 1).
  TileMap& Tiles(std::vector<std::string> rows, Vec2 origin = {}) {
    scene.BeginBatch();
    GameObject& o = scene.CreateObject("Level");
    o.transform().SetPosition(Vec3(origin));
    auto& map = o.AddComponent<TileMap>();
    map.rows = std::move(rows);
    scene.EndBatch();
    return map;
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.Step(dt);
  }
};

}  // namespace engine::testing
