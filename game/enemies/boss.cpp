/*
 * Carries the part of a boss fight that does not depend on the kind of boss: finding the animator
 * and body, filling the bar, and turning hits into lost health and one death. A derived OnStart
 * has to call this one, or anim_, body_ and the bar stay unset.
 */
#include "game/enemies/boss.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "game/enemies/enemy_support.h"
#include "game/enemies/health_bar_enemy.h"
#include "game/flow/game_manager.h"
#include "game/ui/sound_manager.h"

namespace game {

void Boss::Fields(engine::FieldVisitor& v) {
  v("health", health);
  v("damagePerHit", damagePerHit);
  v("deadSound", deadSound);
  v("HealthBar", HealthBar, HealthBarEnemy::kTypeName);
  v("isDead", isDead_, engine::FieldUse::State);
}

void Boss::OnStart() {
  // The animator may sit on a sprite child drawn at the feet.
  anim_ = gameObject().GetComponentInChildren<engine::Animator>(true);
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  if (engine::GameObject* bar = HealthBar.Get()) {
    if (auto* b = bar->GetComponent<HealthBarEnemy>()) {
      // The boss's own health sets the bar's full mark, so the two cannot start out different.
      b->maxHealth = health;
      b->currentHealth = health;
    }
  }
}

bool Boss::HandleMessage(std::string_view name) {
  if (name == "Play") {
    Play();
    return true;
  }
  return HandleOwnMessage(name);
}

void Boss::ShowHealth() {
  engine::GameObject* bar = HealthBar.Get();
  if (bar == nullptr) return;
  if (auto* b = bar->GetComponent<HealthBarEnemy>()) b->currentHealth = health;
}

void Boss::TakeDamage(float, engine::Vec2, engine::GameObject*) {
  if (isDead_) return;
  OnHit();
  health -= damagePerHit;
  // With health 100 and 10 per hit, the tenth hit reaches 0 and kills. The flag is set before the
  // death steps, so a hit they might cause returns at the top and the win is not repeated.
  isDead_ = health <= 0.0f;
  ShowHealth();
  if (isDead_) {
    SoundManager::PlaySfx(deadSound);
    OnDeath();
    if (engine::GameObject* bar = HealthBar.Get()) bar->SetActive(false);
    DisableAllColliders(gameObject());
    if (GameManager::Instance != nullptr) GameManager::Instance->GameFinish();
  }
  AfterHit();
}


}  // namespace game
