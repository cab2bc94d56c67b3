#pragma once
// The flying boss: it drifts between its points, and once started dives at the player at random
// intervals, then retreats to one of its points before the next wait. Every hit makes it retreat.

#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "game/enemies/boss.h"
#include "game/enemies/boss_contact.h"

namespace game {

class Player;

class BOSS_3 final : public Boss {
 public:
  // The touch rule: DamageToPlayer, rateDamage, pushPlayer, canBeKillOnHead.
  BossContact contact;

  static constexpr std::string_view kTypeName = "BOSS_3";

  engine::SoundRef attackSound;
  // Units per second: drifting goes at half of it, retreating at twice it.
  float speedFly = 3.0f;
  // Units per second while diving; a dive at 0 never ends, so every boss template sets it.
  float speedAttack = 0.0f;
  // Seconds of waiting before a dive, drawn in [attackMin, attackMax].
  float attackMin = 5.0f;
  float attackMax = 10.0f;
  // The points it drifts between and retreats to; at least one.
  std::vector<engine::ObjectRef> PointBackUps;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnTriggerStay(engine::Collider& other) override;

  void Play() override;
  // Starts a retreat to a random point of PointBackUps.
  void BackUp();

  bool attacking() const { return attack_; }
  bool backingUp() const { return backup_; }

 protected:
  void AfterHit() override { BackUp(); }
  void OnDeath() override;
  bool HandleOwnMessage(std::string_view name) override;

 private:
  engine::Routine AttackCo();
  engine::ObjectRef RandomPoint();
  // Moves towards target by at most step; returns the distance left.
  float MoveTowards(engine::Vec2 target, float step);

  engine::ObjectRef player_;
  engine::ObjectRef pointBackUp_;
  engine::ObjectRef currentPatrolPoint_;
  bool attack_ = false;
  bool backup_ = false;
  float oldPos_ = 0.0f;
  float currentPos_ = 0.0f;
};

}  // namespace game
