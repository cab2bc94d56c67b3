#pragma once
// One piece of debris of a broken block: it flies off with a random velocity and spin, and after
// timeToLive seconds fades out (a fixed fraction of its opacity per frame) and removes itself. It
// needs a Rigidbody2D and a SpriteRenderer on its own object.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BlockDestroyEffect final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BlockDestroyEffect";

  // Bounds of the starting velocity, per axis, units per second.
  engine::Vec2 forceMin;
  engine::Vec2 forceMax;
  // Seconds before the fade starts.
  float timeToLive = 2.0f;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  void OnCreate() override;
  void OnFrame(float dt) override;

 private:
  engine::Rigidbody2D* rig = nullptr;
  engine::SpriteRenderer* rend = nullptr;
  engine::Color color;
  float alpha = 1.0f;
};

}  // namespace game
