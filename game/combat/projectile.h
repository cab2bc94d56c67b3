#pragma once
// The base of every shot: armed by Initialize right after it is made from its template, it sorts the
// contacts of its trigger collider into the hooks below. Kinds of shot override the hooks and move
// themselves (through MoveSwept, so that fast shots never skip what lies between two frames).
//
// Contact dispatch, first match wins:
//   1. the other object's layer is outside LayerCollision  -> OnNotCollideWith
//   2. the other object is Owner                           -> OnCollideOwner
//   3. the other object has no receiver                    -> OnCollideOther
//   4. it has one but is a shot itself                     -> OnCollideOther (shots end as on a wall)
//   5. otherwise                                           -> OnCollideTakeDamage
// A shot acts once: contacts that arrive after it has ended (it is being destroyed) do nothing.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class ICanTakeDamage;

class Projectile : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Projectile";

  // World units per second.
  float Speed = 0.0f;
  // The layers the shot reacts to at all.
  engine::LayerMask LayerCollision = 0;
  // Who fired it; reads empty once that object is gone.
  engine::ObjectRef Owner;
  // Direction of flight (unit length for every sender in the game).
  engine::Vec2 Direction;
  // Given to Initialize; every sender passes (0, 0).
  engine::Vec2 InitialVelocity;

  // Arms the shot: turns its local x axis along direction (mirroring its art when it flies left, so
  // it is never drawn upside down), stores the three values and calls OnInitialized.
  void Initialize(engine::GameObject* owner, engine::Vec2 direction, engine::Vec2 initialVelocity);
  // Sorts one contact into the hooks (see the table above).
  void HandleContact(engine::Collider& other);

  void Fields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override { HandleContact(other); }

 protected:
  virtual void OnInitialized() {}
  virtual void OnNotCollideWith(engine::Collider& /*other*/) {}
  virtual void OnCollideOwner() {}
  virtual void OnCollideTakeDamage(engine::Collider& /*other*/, ICanTakeDamage& /*receiver*/) {}
  virtual void OnCollideOther(engine::Collider& /*other*/) {}

  // Moves the shot by a world offset. Whatever in LayerCollision lies along the way (not the owner,
  // not the shot itself) is met first, at the place where the shot reaches it, as a contact of both.
  void MoveSwept(engine::Vec3 offset);

 private:
  // The nearest collider in LayerCollision within length along the unit direction along, seen by
  // rays through the centre and both sides of self (not this shot, its owner, or anything going
  // away), with its distance; nullptr when the way is clear.
  engine::Collider* FirstInTheWay(const engine::Collider& self, engine::Vec2 along, float length, float& distance);
};

}  // namespace game
