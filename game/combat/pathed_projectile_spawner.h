#pragma once
// A launcher: while the level is Playing it sends a PathedProjectile toward Destination every
// fireRate seconds. Time spent in other states counts toward the next shot, so on return to
// Playing a launcher whose interval has run out fires at once.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class PathedProjectileSpawner final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PathedProjectileSpawner";

  // Where every shot flies (required).
  engine::ObjectRef Destination;
  // The shot template, carrying a PathedProjectile (required).
  engine::TemplateRef Projectile;
  // Made at the launcher with every shot; optional.
  engine::TemplateRef SpawnEffect;
  engine::SoundRef spawnSound;
  float spawnSoundVolume = 0.5f;
  // World units per second, given to every shot.
  float speed = 0.0f;
  // Seconds between shots.
  float fireRate = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  std::string ValidateReferences() override;
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  void Fire();

  // Game time of the last shot.
  float nextFireRate = 0.0f;
};

}  // namespace game
