#pragma once
// An item that walks along the ground through its Controller2D: it sets off to the right, turns
// back at walls (and at ledges unless it may fall), and stands still sideways while the player is
// not in play. Its sound plays when the item is destroyed during play (collected).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace game {

class Controller2D;

class MovingItem final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MovingItem";

  // Units per second squared, pulling down.
  float gravity = 35.0f;
  // Units per second.
  float moveSpeed = 3.0f;
  // Walks off ledges instead of turning back at them.
  bool canBeFallDown = false;
  engine::SoundRef soundCollected;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnLateFrame(float dt) override;
  void OnDestroyed() override;

 private:
  // Units per second.
  engine::Vec3 velocity;
  Controller2D* controller = nullptr;
  engine::Vec2 _direction{1.0f, 0.0f};
  bool isPlaying = false;
  float velocityXSmoothing = 0.0f;
};

}  // namespace game
