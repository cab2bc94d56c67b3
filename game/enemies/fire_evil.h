#pragma once
// A running fire: it runs straight ahead along its own axes (left when placed with a positive
// scale x, right otherwise) and goes out when no camera sees it any more.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/flow/i_player_respawn_listener.h"

namespace game {

class FireEvil final : public engine::Component, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "FireEvil";

  // Units per second.
  float speed = 5.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnLeftScreen() override;
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

  // +1 runs right, -1 left.
  float direction() const { return direction_; }

 private:
  float direction_ = -1.0f;
  engine::Vec3 oldPosition_;
};

}  // namespace game
