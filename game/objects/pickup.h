#pragma once
// What the five pickups share: finding the player among the colliders that touch them, and the
// effect left where a pickup was. A pickup that is collected is switched off, never destroyed,
// so a respawn at a checkpoint can bring it back.

#include "engine/core/field_visitor.h"

namespace engine {
class Collider;
class Component;
}  // namespace engine

namespace game {

class Player;

// The Player on the entering collider's own object, or nullptr (enemies, shots, blocks).
Player* EnteringPlayer(const engine::Collider& other);
// Creates the effect (if one is set) at the pickup's position, turned by rotation degrees.
void MakePickupEffect(const engine::Component& pickup, const engine::TemplateRef& effect, float rotation);

}  // namespace game
