/*
 * Places its object at the target's position plus offset on the followed axes every frame.
 */
#include "game/camera/follow_object.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/camera/main_camera.h"

namespace game {

REGISTER_COMPONENT(FollowObject);

void FollowObject::Fields(engine::FieldVisitor& v) {
  v("target", target);
  v("offset", offset);
  v("followX", followX);
  v("followY", followY);
}

void FollowObject::OnStart() {
  if (!target) target = MainCameraObject(scene());
}

void FollowObject::OnFrame(float /*dt*/) {
  const engine::GameObject* t = target.Get();
  // The target is looked up anew each frame; once it is gone, the object stays where it last was.
  if (t == nullptr || (!followX && !followY)) return;
  const engine::Vec3 p = t->transform().Position() + engine::Vec3(offset.x, offset.y, 0.0f);
  // Starting from its own position keeps z and the axis that is not followed unchanged.
  engine::Vec3 own = transform().Position();
  if (followX) own.x = p.x;
  if (followY) own.y = p.y;
  transform().SetPosition(own);
}

}  // namespace game
