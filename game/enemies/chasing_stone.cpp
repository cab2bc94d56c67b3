/*
 * Fixes a heading and a speed once in OnStart, then moves the object by them every frame without
 * looking at the player again.
 */
#include "game/enemies/chasing_stone.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(ChasingStone);

void ChasingStone::Fields(engine::FieldVisitor& v) {
  v("speedMin", speedMin);
  v("speedMax", speedMax);
  v("direction", direction, engine::FieldUse::State);
  v("speed", speed_, engine::FieldUse::State);
}

void ChasingStone::OnStart() {
  const Player* player = GameManager::Instance != nullptr ? GameManager::Instance->Player : nullptr;
  // The scene is searched only when the game manager is absent or holds no player.
  if (player == nullptr) player = scene().FindFirst<Player>();
  direction = {};
  if (player != nullptr) {
    const engine::Vec3 to = player->transform().Position() - transform().Position();
    // Normalised in three dimensions, then flattened, so a z offset shortens the flight.
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // An offset of (3, 4, 0) gives (0.6, 0.8), while (3, 0, 4) gives (0.6, 0), so that stone flies
    // at 60% speed. The guard avoids dividing by almost nothing and leaves the stone still.
    if (length > 1e-6f) direction = {to.x / length, to.y / length};
  }
  speed_ = scene().random().RangeOrdered(speedMin, speedMax);
}

void ChasingStone::OnFrame(float dt) {
  transform().Translate(transform().TransformDirection(direction * (speed_ * dt)));
}

}  // namespace game
