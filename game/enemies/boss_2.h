#pragma once
// The throwing boss: it stands where the level puts it and, once started, throws a stone at random
// intervals; its attack animation calls ThrowStone at the moment of release. It does not hurt by
// touch.

#include <string_view>

#include "engine/core/routine.h"
#include "game/enemies/boss.h"

namespace game {

class BOSS_2 final : public Boss {
 public:
  static constexpr std::string_view kTypeName = "BOSS_2";

  // What it throws (its own behaviours fly and hurt).
  engine::TemplateRef Stone;
  // Where stones appear.
  engine::ObjectRef attackPoint;
  // Seconds between attacks, drawn in [MinAttackTime, MaxAttackTime].
  float MinAttackTime = 2.0f;
  float MaxAttackTime = 4.0f;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  std::string ValidateReferences() override;
  void Play() override;
  // Creates one stone at attackPoint.
  void ThrowStone();
  bool attacking() const { return attacking_; }
  // Attacks started since the level began.
  int attackCount() const { return attackCount_; }

 protected:
  void OnDeath() override;
  bool HandleOwnMessage(std::string_view name) override;

 private:
  engine::Routine Attack(float delay);
  float NextDelay();

  bool attacking_ = false;
  int attackCount_ = 0;
};

}  // namespace game
