/*
 * Stateless free functions that spawn effects and shots, look up the player, switch colliders and
 * restart a creature. The two that spawn return quietly when the template is empty or the scene is
 * being torn down, so callers need no check of their own. The player and the cycle gate are both
 * read through GameManager::Instance, and without a manager there is no player and the cycle ends.
 * PutBack undoes DisableAllColliders but leaves the body alone, so a caller that also needs it
 * motionless calls HoldStill too.
 */
#include "game/enemies/enemy_support.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/combat/block.h"
#include "game/combat/i_can_take_damage.h"
#include "game/combat/projectile.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"

namespace game {

void MakeEffect(engine::Scene& scene, const engine::TemplateRef& effect, engine::Vec3 position, float rotation) {
  if (effect.Empty() || scene.IsTearingDown()) return;
  scene.Instantiate(effect, position, rotation);
}

Player* ScenePlayer() { return GameManager::Instance != nullptr ? GameManager::Instance->Player : nullptr; }

bool PlayerIsPlaying() {
  const Player* player = ScenePlayer();
  return player != nullptr && player->isPlaying;
}

ICanTakeDamage* ReceiverOf(engine::GameObject& object) { return FindReceiver(object); }

bool IsBlock(const engine::GameObject* instigator) {
  return instigator != nullptr && instigator->GetComponent<Block>() != nullptr;
}

void LaunchProjectile(engine::Scene& scene, const engine::TemplateRef& shot, engine::Vec3 position,
                      engine::GameObject& owner, engine::Vec2 direction) {
  if (shot.Empty() || scene.IsTearingDown()) return;
  engine::GameObject* made = scene.Instantiate(shot, position, 0.0f);
  Projectile* projectile = made != nullptr ? made->GetComponent<Projectile>() : nullptr;
  // An instance without a Projectile stays in the scene but gets no owner or direction here.
  if (projectile != nullptr) projectile->Initialize(&owner, direction, {0.0f, 0.0f});
}

namespace {
void SetCollidersEnabled(engine::GameObject& object, bool enabled) {
  for (const auto& c : object.Components()) {
    // Components are held by a common base, so the casts pick out the two collider types; other
    // components keep their enabled state.
    if (dynamic_cast<engine::BoxCollider2D*>(c.get()) != nullptr || dynamic_cast<engine::CircleCollider2D*>(c.get()) != nullptr) {
      c->SetEnabled(enabled);
    }
  }
}
}  // namespace

void EnableAllColliders(engine::GameObject& object) { SetCollidersEnabled(object, true); }
void DisableAllColliders(engine::GameObject& object) { SetCollidersEnabled(object, false); }

CycleGate PlayCycleGate() {
  const GameManager* gm = GameManager::Instance;
  if (gm == nullptr) return CycleGate::End;
  switch (gm->State) {
    case GameState::Playing:
      return CycleGate::Go;
    case GameState::GameOver:
      // A death with lives left waits for its respawn; after the last one nothing comes back.
      return gm->IsRespawnPending() ? CycleGate::Wait : CycleGate::End;
    default:
      return CycleGate::End;
  }
}


void HoldStill(engine::Rigidbody2D* body) {
  if (body == nullptr) return;
  body->bodyType = engine::RigidbodyType2D::Kinematic;
  // Changing the body type does not clear the speed it already had, so both velocities are zeroed
  // separately.
  body->velocity = {};
  body->angularVelocity = 0.0f;
}

void PutBack(engine::GameObject& object, engine::Vec3 position) {
  object.transform().SetPosition(position);
  object.transform().SetRotation(0.0f);
  object.SetActive(true);
  EnableAllColliders(object);
}

}  // namespace game
