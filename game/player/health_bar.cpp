#include "game/player/health_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(HealthBar);

void HealthBar::Fields(engine::FieldVisitor& v) { v("forceGroundSprite", forceGroundSprite); }

void HealthBar::OnStart() { player = scene().FindFirst<Player>(); }

void HealthBar::OnFrame(float) {
  engine::GameObject* bar = forceGroundSprite.Get();
  if (bar == nullptr || player == nullptr) return;
  const float fraction = static_cast<float>(player->Health()) / static_cast<float>(player->maxHealth);
  const engine::Vec3 scale{fraction, 1.0f, 1.0f};
  // Unchanged bars leave the transform alone, so the screen is not laid out again for nothing.
  if (!(bar->transform().LocalScale() == scale)) bar->transform().SetLocalScale(scale);
}

}  // namespace game
