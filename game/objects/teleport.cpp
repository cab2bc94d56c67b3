/*
 * Chooses the far end of a two-ended teleporter from the position handed in by TeleportPoint, then
 * starts the fade-and-move routine on the player held by GameManager.
 */
#include "game/objects/teleport.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Teleport);

void Teleport::Fields(engine::FieldVisitor& v) {
  v("position1", position1);
  v("position2", position2);
  v("teleportTimer", teleportTimer);
  v("smoothTranparent", smoothTranparent);
  v("sound", sound);
}

void Teleport::TeleportPlayer(engine::Vec3 currentPos) {
  SoundManager::PlaySfx(sound);
  engine::GameObject* first = position1.Get();
  engine::GameObject* second = position2.Get();
  if (first == nullptr || second == nullptr) {
    engine::LogError("Teleport '" + gameObject().Path() + "' needs both position1 and position2");
    return;
  }
  // currentPos must be the pad's own position, not the player's: a player standing beside
  // position1 would not match it and would be sent to position1 itself.
  engine::GameObject* destination =
      engine::PositionsEqual(currentPos, first->transform().Position()) ? second : first;
  Player* player = GameManager::Instance != nullptr ? GameManager::Instance->Player : nullptr;
  if (player == nullptr) return;
  player->StartRoutine(player->TeleportCo(destination->transform(), teleportTimer, smoothTranparent));
}

}  // namespace game
