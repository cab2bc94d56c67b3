/*
 * Chooses its direction once at start, runs that way until it leaves the screen, and is put back
 * at its starting position by a respawn.
 */
#include "game/enemies/fire_evil.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(FireEvil);

void FireEvil::Fields(engine::FieldVisitor& v) {
  v("speed", speed);
  v("_direction", direction_, engine::FieldUse::State);
}

void FireEvil::OnStart() {
  // A scale x of exactly 0 also runs right.
  direction_ = transform().LocalScale().x > 0.0f ? -1.0f : 1.0f;
  oldPosition_ = transform().Position();
}

void FireEvil::OnFrame(float dt) {
  // At speed 5, a 0.02 second frame moves it 0.1 units.
  transform().Translate(transform().TransformDirection({speed * dt * direction_, 0.0f}));
}

void FireEvil::OnLeftScreen() { gameObject().SetActive(false); }

void FireEvil::OnPlayerRespawnInThisCheckPoint(CheckPoint*, Player&) {
  transform().SetPosition(oldPosition_);
  gameObject().SetActive(true);
}

}  // namespace game
