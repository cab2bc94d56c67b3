#pragma once
// The walking boss: once started it walks towards a player it sees level with it on either side,
// strikes when the player comes into its attack zone, and stands for 1 to 3 s after each strike.

#include <string_view>

#include "engine/core/layers.h"
#include "engine/core/routine.h"
#include "game/enemies/boss.h"
#include "game/enemies/boss_contact.h"

namespace game {

class Player;

class BOSS_1 final : public Boss {
 public:
  // The touch rule: DamageToPlayer, rateDamage, pushPlayer, canBeKillOnHead.
  BossContact contact;

  static constexpr std::string_view kTypeName = "BOSS_1";

  // Units per second.
  float speed = 1.0f;
  // Units: the reach of the side rays that look for the player.
  float distanceDetectPlayer = 10.0f;
  engine::LayerMask playerLayer = 0;
  // The centre of the attack zone (usually a child in front of the boss).
  engine::ObjectRef centerPoint;
  // Units: the attack zone's radius.
  float attackZone = 2.0f;
  float givePlayerDamage = 30.0f;
  // Seconds from the strike to the test whether it lands.
  float delayHit = 0.1f;
  // Kept for level data; nothing reads them.
  engine::SoundRef attackSound;
  float rangeAttack = 0.77f;
  float coolDown = 2.0f;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnTriggerStay(engine::Collider& other) override;

  void Play() override { moving_ = true; }
  bool moving() const { return moving_; }

 protected:
  void OnHit() override;
  void OnDeath() override;

 private:
  engine::Routine Attack();
  engine::Routine IdleDelay(float min, float max);
  bool PlayerInZone();
  Player* StoredPlayer() const;

  engine::ObjectRef player_;
  bool hit_ = false;
  bool moving_ = false;
  float x_ = 1.0f;
};

}  // namespace game
