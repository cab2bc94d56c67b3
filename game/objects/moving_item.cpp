/*
 * Walks an item in two steps per frame. OnFrame decides: it records whether the player is in play
 * and turns the item round at walls and ledges. OnLateFrame then moves it by that decision, easing
 * the sideways speed and applying gravity through the Controller2D. The collision flags link the
 * two, since the late step moves the item and the next OnFrame reads the flags.
 */
#include "game/objects/moving_item.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/motion/controller_2d.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(MovingItem);

namespace {
// Seconds to reach the walking speed on the ground and in the air.
constexpr float kGroundedSmoothing = 0.1f;
constexpr float kAirborneSmoothing = 0.2f;
}  // namespace

void MovingItem::Fields(engine::FieldVisitor& v) {
  v("gravity", gravity);
  v("moveSpeed", moveSpeed);
  v("canBeFallDown", canBeFallDown);
  v("soundCollected", soundCollected);
  v("velocity", velocity, engine::FieldUse::State);
  v("_direction", _direction, engine::FieldUse::State);
  v("isPlaying", isPlaying, engine::FieldUse::State);
  v("velocityXSmoothing", velocityXSmoothing, engine::FieldUse::State);
}

void MovingItem::OnStart() {
  controller = gameObject().GetComponent<Controller2D>();
  if (controller == nullptr) {
    engine::LogError("MovingItem on '" + gameObject().Path() + "' has no Controller2D: it stays put");
  }
  _direction = {1.0f, 0.0f};
}

void MovingItem::OnFrame(float /*dt*/) {
  const Player* player = GameManager::Instance != nullptr ? GameManager::Instance->Player : nullptr;
  isPlaying = player != nullptr && player->isPlaying;
  if (!isPlaying) {
    // Only the sideways speed is dropped; OnLateFrame still applies gravity, so an item in the air
    // goes on falling.
    velocity.x = 0.0f;
    return;
  }
  if (controller == nullptr) return;
  const Controller2D::CollisionInfo& c = controller->collisions;
  // Only a wall on the side it is heading for counts. Otherwise a flag still set for the wall just
  // left behind would turn it straight back.
  const bool wallAhead = (_direction.x > 0.0f && c.right) || (_direction.x < 0.0f && c.left);
  // Being on the ground is required, because an item in mid-air has no ground ahead either and
  // would flip on every frame.
  const bool ledgeAhead = !canBeFallDown && !c.isGrounedAhead && c.below;
  if (wallAhead || ledgeAhead) {
    _direction = -_direction;
    engine::Vec3 scale = transform().LocalScale();
    scale.x = -scale.x;
    transform().SetLocalScale(scale);
  }
}

void MovingItem::OnLateFrame(float dt) {
  if (controller == nullptr) return;
  if (isPlaying) {
    const float smoothing = controller->collisions.below ? kGroundedSmoothing : kAirborneSmoothing;
    velocity.x = engine::SmoothDamp(velocity.x, _direction.x * moveSpeed, velocityXSmoothing, smoothing, dt);
  }
  velocity.y -= gravity * dt;
  controller->Move(velocity * dt, false);
  // Without this reset gravity would pile up while the item stands: after one second at the
  // default 35 it would leave a ledge already falling at 35 units per second.
  if (controller->collisions.above || controller->collisions.below) velocity.y = 0.0f;
}

void MovingItem::OnDestroyed() {
  // Leaving the level destroys everything; only a destruction in play is a collection.
  if (scene().IsTearingDown()) return;
  SoundManager::PlaySfx(soundCollected);
}

}  // namespace game
