#pragma once
// Small helpers the enemies share: effects made from templates, the player's presence, the
// receiver of a hit, and the gate of the timed cycles that must pause while a respawn is pending.

#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace engine {
class Component;
class Rigidbody2D;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class ICanTakeDamage;
class Player;

// Creates an instance of effect (when set) at position; skipped while the scene is torn down.
void MakeEffect(engine::Scene& scene, const engine::TemplateRef& effect, engine::Vec3 position, float rotation = 0.0f);

// The scene's player as the game manager holds it, or nullptr.
Player* ScenePlayer();
// The scene's player is there and obeys controls.
bool PlayerIsPlaying();

// The first behaviour of the object that can take damage, or nullptr.
ICanTakeDamage* ReceiverOf(engine::GameObject& object);
// The instigator of a hit is a block struck from below (such a hit always kills).
bool IsBlock(const engine::GameObject* instigator);
// Creates a shot from its template at position and sends it along direction for owner.
void LaunchProjectile(engine::Scene& scene, const engine::TemplateRef& shot, engine::Vec3 position,
                      engine::GameObject& owner, engine::Vec2 direction);
// Enables every box and circle collider of the object (not of its children).
void EnableAllColliders(engine::GameObject& object);
// Disables them.
void DisableAllColliders(engine::GameObject& object);
// Makes a body (when there is one) kinematic and still: it neither falls nor drifts.
void HoldStill(engine::Rigidbody2D* body);
// A creature's respawn: back at position, unrotated, active, with its colliders on.
void PutBack(engine::GameObject& object, engine::Vec3 position);

// What a timed cycle that runs only while the level is played (spawner chains, boss cycles) does
// next, read from the game manager's state.
enum class CycleGate {
  Go,    // the level is played
  Wait,  // the player is dead and a respawn is pending: hold, then go on
  End,   // won, the last life lost, or no level run at all
};
CycleGate PlayCycleGate();

}  // namespace game
