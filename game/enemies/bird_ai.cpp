/*
 * Extends the general enemy with homing flight and animator triggers. Each late frame runs either
 * the base step or, while both isChasing and isPlaying hold, a direct move towards the player,
 * never both. Dead overwrites gravity and isChasing, so OnStart saves the level's values for
 * OnRespawn to put back.
 */
#include "game/enemies/bird_ai.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/animator.h"
#include "game/enemies/enemy_support.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(BirdAI);

namespace {
// Gravity and upward speed of the hop a dead bird falls out of the level with.
constexpr float kDeadGravity = 35.0f;
// With gravity 35 pulling against it, a hop of 7 peaks after 7 / 35 = 0.2 s, about 0.7 units up.
constexpr float kDeadHopSpeed = 7.0f;
}  // namespace

void BirdAI::Fields(engine::FieldVisitor& v) {
  EnemyAI::Fields(v);
  v("chaseSpeed", chaseSpeed);
  v("offsetPlayerY", offsetPlayerY);
  v("finishDistance", finishDistance);
  v("chasePlayer", chasePlayer);
  v("animator", animator, engine::Animator::kTypeName);
  v("hitEventName", hitEventName);
  v("deadEventName", deadEventName);
  v("isChasing", isChasing);
  v("_directionFace", _directionFace, engine::FieldUse::State);
}

bool BirdAI::HandleMessage(std::string_view name) {
  if (name != "Chase") return false;
  // A dead bird still answers true, since the name is known, but does not start homing.
  if (!isDead) isChasing = true;
  return true;
}

bool BirdAI::HasOperation(std::string_view name) const { return name == "Chase"; }

void BirdAI::OnStart() {
  EnemyAI::OnStart();
  levelGravity_ = gravity;
  levelChasing_ = isChasing;
}

void BirdAI::OnLateFrame(float dt) {
  if (!isChasing || !isPlaying) {
    EnemyAI::OnLateFrame(dt);
    return;
  }
  const Player* player = ScenePlayer();
  if (player == nullptr) return;
  const engine::Vec3 at = transform().Position();
  const engine::Vec3 target = player->transform().Position();
  // Measured to the player's position, not to the raised aim point: with both defaults at 0.5, a
  // bird hovering at the aim point is just within reach and stops.
  if (engine::Distance(at, target) <= finishDistance) return;
  const engine::Vec3 aim{target.x, target.y + offsetPlayerY, target.z};
  transform().SetPosition(engine::MoveTowards(at, aim, chaseSpeed * dt));
  _directionFace = transform().Position().x > target.x ? 1.0f : -1.0f;
  engine::Vec3 scale = transform().LocalScale();
  // Taking the absolute value first keeps the size and stops the sign from flipping back and forth
  // every frame.
  scale.x = std::fabs(scale.x) * _directionFace;
  transform().SetLocalScale(scale);
}

void BirdAI::FireTrigger(const std::string& name) {
  engine::GameObject* o = animator.Get();
  auto* anim = o != nullptr ? o->GetComponent<engine::Animator>() : nullptr;
  if (anim != nullptr && name != kNoEvent) anim->SetTrigger(name);
}

void BirdAI::HitEvent() {
  EnemyAI::HitEvent();
  // A killing hit has fired the death trigger already; a hit trigger after it would replay the hurt.
  if (!isDead) FireTrigger(hitEventName);
}

void BirdAI::Dead() {
  FireTrigger(deadEventName);
  EnemyAI::Dead();
  isChasing = false;
  // Set after the base Dead, so these values stand whatever it did to the motion.
  gravity = kDeadGravity;
  velocity = {0.0f, kDeadHopSpeed, 0.0f};
  controller->HandlePhysic = false;
}

void BirdAI::OnRespawn() {
  gravity = levelGravity_;
  isChasing = levelChasing_;
  controller->HandlePhysic = true;
}

}  // namespace game
