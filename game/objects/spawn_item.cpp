/*
 * Launches the item once in OnStart, then applies gravity and moves it in every late frame.
 * Without a Controller2D it does not move, but a timeToLive still removes it.
 */
#include "game/objects/spawn_item.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/motion/controller_2d.h"

namespace game {

REGISTER_COMPONENT(SpawnItem);

void SpawnItem::Fields(engine::FieldVisitor& v) {
  v("timeToLive", timeToLive);
  v("gravity", gravity);
  v("minForce", minForce);
  v("maxForce", maxForce);
  v("velocity", velocity, engine::FieldUse::State);
}

void SpawnItem::OnStart() {
  controller = gameObject().GetComponent<Controller2D>();
  if (controller == nullptr) {
    engine::LogError("SpawnItem on '" + gameObject().Path() + "' has no Controller2D: it stays put");
  }
  if (timeToLive != 0.0f) scene().Destroy(gameObject(), timeToLive);
  // With the default speed 9 and gravity 35 the item rises a little under 9 × 9 / 70, about 1.16
  // units.
  velocity.y = scene().random().RangeOrdered(minForce, maxForce);
}

void SpawnItem::OnLateFrame(float dt) {
  if (controller == nullptr) return;
  velocity.y -= gravity * dt;
  controller->Move(velocity * dt, false);
  velocity.x = 0.0f;
  // Hitting a ceiling ends the rise at once; on the ground this stops the fall speed from building
  // up.
  if (controller->collisions.above || controller->collisions.below) velocity.y = 0.0f;
}

}  // namespace game
