/*
 * Hands the whole wait to the scene's delayed Destroy at creation, so no timer has to run here.
 */
#include "game/objects/auto_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(AutoDestroy);

void AutoDestroy::Fields(engine::FieldVisitor& v) { v("destroyAfterTime", destroyAfterTime); }

void AutoDestroy::OnCreate() { scene().Destroy(gameObject(), destroyAfterTime); }

}  // namespace game
