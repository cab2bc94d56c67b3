// Damage, blinking, god mode, healing, death, respawn, teleport, leaving the screen and the
// reactions to the level's state changes.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/player/player.h"
#include "game/ui/menu_manager.h"
#include "game/ui/sound_manager.h"

namespace game {

namespace {

// Seconds of each half of a blink.
constexpr float kBlinkStep = 0.2f;
constexpr float kGodBlinkStep = 0.1f;
// The largest int as a float: a certain kill.
constexpr float kCertainKill = 2147483648.0f;

// Damage truncated toward zero; sums are kept in 64 bits and clamped, so huge or negative
// amounts cannot overflow the health counter.
int SubtractTruncated(int health, float damage) {
  if (std::isnan(damage)) return health;
  const double truncated = std::trunc(static_cast<double>(damage));
  const double result = std::clamp(static_cast<double>(health) - truncated, static_cast<double>(INT_MIN),
                                   static_cast<double>(INT_MAX));
  return static_cast<int>(result);
}

}  // namespace

void Player::TakeDamage(float damage, engine::Vec2 force, engine::GameObject* instigator) {
  if (!isPlaying || isBlinking || GodMode) return;
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  // Without an instigator there is no place for the effect and the push comes from straight on.
  const engine::Vec3 from = instigator != nullptr ? instigator->transform().Position() : transform().Position();
  if (instigator != nullptr) MakeEffect(HurtEffect, from, 0.0f);
  health_ = SubtractTruncated(health_, damage);
  if (health_ <= 0) {
    if (LevelManager::Instance != nullptr) {
      LevelManager::Instance->KillPlayer();
    } else {
      Kill();
    }
    return;
  }
  if (force.x != 0.0f || force.y != 0.0f) {
    SetForce(ThrowBackFrom(from.x));
  }
  if (anim != nullptr) anim->SetTrigger("hurt");
  StartBlinking();
}

engine::Vec2 Player::ThrowBackFrom(float x, float maxUpDown) const {
  const float sideways = engine::Sign(transform().Position().x - x) * engine::Clamp(std::fabs(velocity.x), 10.0f, 15.0f);
  const float upDown = -engine::Sign(velocity.y) * engine::Clamp(std::fabs(velocity.y), 5.0f, maxUpDown);
  return {sideways, upDown};
}

void Player::StartBlinking() {
  // One blinking period at a time: a new one (a respawn) replaces the old, so the old one's end
  // cannot cut the new one short.
  StopRoutine(blinkRoutine);
  blinkRoutine = StartRoutine(BlinkEffecrCo());
}

engine::Routine Player::BlinkEffecrCo() {
  isBlinking = true;
  const int n = static_cast<int>(blinking * 0.5f / kBlinkStep);
  for (int i = 0; i < n; ++i) {
    SetTint(blinkColor);
    co_await engine::WaitSeconds(kBlinkStep);
    SetTint(engine::Color::White());
    co_await engine::WaitSeconds(kBlinkStep);
  }
  isBlinking = false;
}

void Player::StartGodMode(engine::GameObject& item) {
  FinishInterruptedModes();
  StopAllRoutines();
  StartRoutine(GodmodeCo());
  scene().Destroy(item);
}

engine::Routine Player::GodmodeCo() {
  GodMode = true;
  isBlinking = false;
  const int n = static_cast<int>(godTimer * 0.5f / kGodBlinkStep);
  for (int i = 0; i < n; ++i) {
    SetTint(godBlinkColor);
    co_await engine::WaitSeconds(kGodBlinkStep);
    SetTint(engine::Color::White());
    co_await engine::WaitSeconds(kGodBlinkStep);
  }
  GodMode = false;
}

void Player::KillOnContact(engine::Collider& other) {
  engine::GameObject& target = other.gameObject();
  if (target.layer() != engine::Layers::NameToLayer("Enemy")) return;
  if (auto* victim = target.GetComponent<ICanTakeDamage>()) victim->TakeDamage(kCertainKill, {0.0f, 0.0f}, &gameObject());
}

void Player::GiveHealth(int hearthToGive, engine::GameObject* /*instigator*/) {
  const std::int64_t sum = static_cast<std::int64_t>(health_) + hearthToGive;
  health_ = static_cast<int>(std::min<std::int64_t>(sum, maxHealth));
}

void Player::Kill() {
  if (!isPlaying) return;
  isPlaying = false;
  StopMove();
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  if (soundFx != nullptr) soundFx->Stop();
  if (anim != nullptr) anim->SetTrigger("dead");
  health_ = 0;
  isUsingJetpack = false;
  ShowJetpackEngine(false);
  engine::Log("DEAD");
}

void Player::RespawnAt(engine::Vec2 pos, int checkpointDir) {
  const engine::Vec3 at = transform().Position();
  transform().SetPosition({pos.x, pos.y + 1.0f, at.z});
  bodyOutOfSight_ = false;
  health_ = maxHealth;
  ResetAnimation();
  StartBlinking();
  // The character is built with unit scale; any direction but left means right.
  const int dir = checkpointDir < 0 ? -1 : 1;
  if (AutoRun) input.x = static_cast<float>(dir);
  engine::Vec3 scale = transform().LocalScale();
  scale.x = static_cast<float>(dir);
  transform().SetLocalScale(scale);
  isFacingRight = scale.x > 0.0f;
  StartRoutine(RestartGameCo());
}

void Player::ResetAnimation() {
  if (anim == nullptr) return;
  anim->SetFloat("speed", 0.0f);
  anim->SetFloat("height_speed", 0.0f);
  anim->SetBool("isGrounded", true);
  anim->SetBool("isWall", false);
  anim->SetTrigger("reset");
}

engine::Routine Player::RestartGameCo() {
  co_await engine::WaitSeconds(1.0f);
  isPlaying = true;
}

void Player::Teleport(engine::Transform& newPos, float timer, float smoothTranparent) {
  StartRoutine(TeleportCo(newPos, timer, smoothTranparent));
}

engine::Routine Player::TeleportCo(engine::Transform& newPos, float timer, float smoothTranparent) {
  // A handle, not the reference: the target may be gone by the time the fade-out ends.
  const engine::ObjectRef target = newPos.gameObject().Ref();
  StopMove();
  isPlaying = false;
  engine::SpriteRenderer* sprite = nullptr;
  if (engine::GameObject* o = imageCharacterSprite.Get()) sprite = o->GetComponent<engine::SpriteRenderer>();
  engine::Color c = sprite != nullptr ? sprite->color : engine::Color::White();
  const float delay = timer / smoothTranparent;
  const float step = 1.0f / smoothTranparent;
  for (float j = 0.0f; j < smoothTranparent; j += 1.0f) {
    c.a = engine::Clamp01(c.a - step);
    SetTint(c);
    co_await engine::WaitSeconds(delay);
  }
  if (engine::GameObject* o = target.Get()) transform().SetPosition(o->transform().Position());
  for (float j = 0.0f; j < smoothTranparent; j += 1.0f) {
    c.a = engine::Clamp01(c.a + step);
    SetTint(c);
    co_await engine::WaitSeconds(delay);
  }
  c.a = 1.0f;
  SetTint(c);
  isPlaying = true;
}

void Player::OnLeftScreen() {
  engine::Log("DIS");
  if (health_ <= 0) bodyOutOfSight_ = true;
  if (isPlaying && GameManager::Instance != nullptr && MenuManager::Instance != nullptr &&
      LevelManager::Instance != nullptr) {
    LevelManager::Instance->KillPlayer();
  }
}

void Player::IPlay() {}

void Player::ISuccess() {
  StopMove();
  isPlaying = false;
  if (anim != nullptr) anim->SetTrigger("finish");
}

void Player::IPause() { StopMove(); }

void Player::IUnPause() {}

void Player::IGameOver() {}

void Player::IOnRespawn() {}

}  // namespace game
