#pragma once
// The on-screen bar of the player's health: scales its foreground horizontally by the fraction
// of health left.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_ref.h"

namespace game {

class Player;

class HealthBar final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HealthBar";

  // The bar's foreground, pivoted at its left end.
  engine::ObjectRef forceGroundSprite;
  // The scene's player, found when the level starts.
  engine::ComponentRef<Player> player;

  void Fields(engine::FieldVisitor& v) override;
  void OnStart() override;
  void OnFrame(float dt) override;
};

}  // namespace game
