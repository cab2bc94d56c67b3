#include "game/enemies/monster_fish.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/enemies/enemy_support.h"
#include "game/flow/game_manager.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(MonsterFish);

namespace {
// The unsigned angle in degrees (0..180) between a direction and the left, (-1, 0). A zero
// direction would leave it undefined; it counts as left, so such a fish leaps left unturned.
float UnsignedAngleFromLeft(engine::Vec2 direction) {
  const float length = direction.Magnitude();
  if (length < 1e-6f) return 0.0f;
  return std::acos(std::clamp(-direction.x / length, -1.0f, 1.0f)) * engine::kRadToDeg;
}
}  // namespace

void MonsterFish::Fields(engine::FieldVisitor& v) {
  v("Attackdirection", Attackdirection);
  v("AttackForce", AttackForce);
  v("delayAttack", delayAttack);
  v("soundAttack", soundAttack);
  v("soundDead", soundDead);
  v("deadFx", deadFx);
  v("scoreRewarded", scoreRewarded);
  v("rotation", rotation_, engine::FieldUse::State);
}

void MonsterFish::OnStart() {
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
  oldPosition_ = transform().Position();
  rotation_ = -UnsignedAngleFromLeft(Attackdirection);
}

bool MonsterFish::HandleMessage(std::string_view name) {
  if (name == "Attack") {
    Attack();
    return true;
  }
  if (name == "Dead") {
    Dead();
    return true;
  }
  return false;
}

void MonsterFish::Attack() {
  transform().SetRotation(transform().Rotation() + rotation_);
  StartRoutine(WaitAndAttack(delayAttack));
}

engine::Routine MonsterFish::WaitAndAttack(float delay) {
  co_await engine::WaitSeconds(delay);
  SoundManager::PlaySfx(soundAttack);
  if (body_ != nullptr) {
    body_->bodyType = engine::RigidbodyType2D::Dynamic;
    body_->AddForce({-AttackForce, 0.0f}, engine::ForceSpace::Body);
  }
}

void MonsterFish::TakeDamage(float, engine::Vec2, engine::GameObject*) { Dead(); }

void MonsterFish::Dead() {
  SoundManager::PlaySfx(soundDead);
  if (GameManager::Instance != nullptr) GameManager::Instance->AddPoint(scoreRewarded, &gameObject());
  MakeEffect(scene(), deadFx, transform().Position());
  if (body_ != nullptr) body_->velocity = {};
  DisableAllColliders(gameObject());
}

void MonsterFish::OnPlayerRespawnInThisCheckPoint(CheckPoint*, Player&) {
  PutBack(gameObject(), oldPosition_);
  // Back in the water it waits again: a fish left dynamic would sink through the level at once.
  HoldStill(body_);
}

}  // namespace game
