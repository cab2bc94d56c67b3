#pragma once
// A flame jet that bursts every fireRate seconds for as long as it lives. A burst hurts a player
// standing in its trigger area once; the end of the burst animation calls Stopped.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}

namespace game {

class FlameFire final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FlameFire";

  // Seconds between bursts (and before the first).
  float fireRate = 3.0f;
  float damageToPlayer = 50.0f;

  void Fields(engine::FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;
  void OnTriggerStay(engine::Collider& other) override;
  bool HandleMessage(std::string_view name) override;

  // Starts one burst.
  void Fire();
  // Ends the burst: the flame is harmless again.
  void Stopped();
  bool isFiring() const { return isFiring_; }

 private:
  engine::Routine FireRateCo(float time);

  engine::Animator* anim_ = nullptr;
  bool isFiring_ = false;
};

}  // namespace game
