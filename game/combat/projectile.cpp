/*
 * Arms shots, moves them with a swept test and routes what they meet to virtual hooks. Contacts
 * arrive by two ways, the trigger callback and the rays of MoveSwept, and both go through
 * HandleContact, so the same rules apply to them. Once a hook has ended the shot, a second report
 * of the same contact does nothing. Initialize belongs before the first move, since it sets the
 * Owner that the sweep and the contact rules look at.
 */
#include "game/combat/projectile.h"

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/combat/i_can_take_damage.h"

namespace game {

namespace {

// Rays cast along a frame's motion: through the centre and along both sides of the shot's collider.
constexpr int kSweepRays = 3;
// One hit per ray would not do: a ray may report the shot itself or its owner before anything that
// counts.
constexpr int kHitsPerRay = 8;

}  // namespace

void Projectile::Fields(engine::FieldVisitor& v) {
  using engine::FieldUse;
  v("Speed", Speed);
  v("LayerCollision", LayerCollision);
  v("Owner", Owner, {}, FieldUse::State);
  v("Direction", Direction, FieldUse::State);
  v("InitialVelocity", InitialVelocity, FieldUse::State);
}

void Projectile::Initialize(engine::GameObject* owner, engine::Vec2 direction, engine::Vec2 initialVelocity) {
  // The angle runs from -180 to 180 degrees: direction (1, 0) gives 0 and leaves the art as it is,
  // (-1, 0) gives 180 and flips it.
  const float degrees = std::atan2(direction.y, direction.x) * engine::kRadToDeg;
  transform().SetRotation(degrees);
  // Turned by 180 degrees the art would stand on its head; flipped on its own x axis it reads as
  // the same shot flying the other way.
  const bool upsideDown = std::fabs(degrees) > 90.0f;
  // flipY is assigned and not toggled, so arming a shot again still gives the right picture. The
  // object and its direct children are covered, nothing deeper.
  const auto mirror = [upsideDown](const engine::GameObject& o) {
    for (const auto& c : o.Components()) {
      if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(c.get())) sprite->flipY = upsideDown;
    }
  };
  mirror(gameObject());
  for (const engine::GameObject* child : transform().Children()) mirror(*child);
  Owner = owner;
  Direction = direction;
  InitialVelocity = initialVelocity;
  // Called last, so that an override finds the rotation and all three values in place.
  OnInitialized();
}

void Projectile::HandleContact(engine::Collider& other) {
  if (gameObject().IsDestroying()) return;
  engine::GameObject& object = other.gameObject();
  if ((engine::LayerBit(object.layer()) & LayerCollision) == 0) {
    OnNotCollideWith(other);
    return;
  }
  if (&object == Owner.Get()) {
    OnCollideOwner();
    return;
  }
  ICanTakeDamage* receiver = FindReceiver(object);
  // A SimpleProjectile is a receiver as well; without the second test, two shots that meet would
  // deal damage to each other.
  if (receiver == nullptr || object.GetComponent<Projectile>() != nullptr) {
    OnCollideOther(other);
    return;
  }
  OnCollideTakeDamage(other, *receiver);
}

engine::Collider* Projectile::FirstInTheWay(const engine::Collider& self, engine::Vec2 along, float length,
                                            float& distance) {
  engine::PhysicsWorld& physics = scene().Module<engine::PhysicsWorld>();
  const engine::Vec2 across{-along.y, along.x};
  const engine::Bounds box = self.bounds();
  const engine::Vec2 centre = box.center();
  // Half the collider's width across the motion.
  const float side = std::fabs(across.x) * box.extents().x + std::fabs(across.y) * box.extents().y;
  std::array<engine::RaycastHit2D, kHitsPerRay> hits;
  engine::Collider* nearest = nullptr;
  distance = length;
  for (int ray = 0; ray < kSweepRays; ++ray) {
    // Rays 0, 1 and 2 are shifted by -side, 0 and +side. For a flight along (1, 0) and box extents
    // of 0.2 by 0.1, across is (0, 1) and side is 0.1, so the rays start 0.1 below the centre, at
    // it and 0.1 above it.
    const float shift = static_cast<float>(ray - 1) * side;
    const engine::Vec2 origin{centre.x + across.x * shift, centre.y + across.y * shift};
    const int n = physics.RaycastAll(origin, along, length, LayerCollision, hits);
    for (int i = 0; i < n; ++i) {
      const engine::GameObject* object = hits[i].object.Get();
      // Objects on their way out are skipped, so something already ended this frame does not stop
      // another shot.
      if (object == nullptr || object == &gameObject() || object == Owner.Get() || object->IsDestroying()) continue;
      // Hits come nearest first: the first that counts is this ray's answer.
      if (nearest == nullptr || hits[i].distance < distance) {
        nearest = hits[i].collider;
        distance = hits[i].distance;
      }
      break;
    }
  }
  return nearest;
}

void Projectile::MoveSwept(engine::Vec3 offset) {
  engine::PhysicsWorld& physics = scene().Module<engine::PhysicsWorld>();
  const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  engine::Collider* self = gameObject().GetComponent<engine::Collider>();
  // A zero length must not get past this test, as it is the divisor below. A shot that fails it is
  // simply moved, without a sweep.
  if (length > 0.0f && self != nullptr && self->IsRegistered() && LayerCollision != 0) {
    const engine::Vec2 along{offset.x / length, offset.y / length};
    float distance = 0.0f;
    if (engine::Collider* met = FirstInTheWay(*self, along, length, distance)) {
      // The shot is brought to the point of contact before any hook runs, so effects appear there.
      // With a length of 1.0 and something met at 0.4, it moves 0.4 now and the other 0.6 only if
      // it survives the contact.
      physics.TranslateObject(gameObject(), {along.x * distance, along.y * distance, 0.0f});
      HandleContact(*met);
      // A shot that meets another shot ends it too, as their trigger contact would.
      if (auto* shot = met->gameObject().GetComponent<Projectile>()) shot->HandleContact(*self);
      if (gameObject().IsDestroying()) return;
      offset = {along.x * (length - distance), along.y * (length - distance), offset.z};
    }
  }
  physics.TranslateObject(gameObject(), offset);
}

}  // namespace game
