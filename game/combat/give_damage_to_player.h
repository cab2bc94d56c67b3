#pragma once
// A damage zone (spikes, lava, the body of a pathed shot): the player entering its trigger area is
// thrown back, away from the zone and against its vertical motion, and takes DamageToPlayer, at
// most once every rateDamage seconds. The throw happens even when the player ignores the damage
// (blinking, god mode). Staying inside does not hurt again; only entering does.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class GiveDamageToPlayer final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GiveDamageToPlayer";

  // The zone's object is removed after a hit.
  bool isDestroyWhenHitPlayer = false;
  // Made where a removed zone was; optional.
  engine::TemplateRef DestroyFx;
  // 0 makes the zone harmless (it still keeps its rate).
  int DamageToPlayer = 20;
  // Seconds between two hits of this zone.
  float rateDamage = 0.2f;
  // Kept for level data; the throw comes from the player's own velocity.
  engine::Vec2 pushPlayer{0.0f, 10.0f};

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // Game time of the last accepted entry.
  float nextDamage = 0.0f;
};

}  // namespace game
