#include "game/objects/auto_rotate.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(AutoRotate);

void AutoRotate::Fields(engine::FieldVisitor& v) { v("speed", speed); }

void AutoRotate::OnFrame(float dt) {
  // Kept within one turn so that a long run does not lose precision.
  transform().SetRotation(std::fmod(transform().Rotation() + speed * dt, 360.0f));
}

}  // namespace game
