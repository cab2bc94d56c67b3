#pragma once
// A spawner: each Play (a named message, or autoSpawn when the level starts) starts a chain that
// creates one of its templates at its own position after a random wait, again and again until
// counter, which counts every spawn of the level across all chains, reaches maxItemsSpawned.
// A chain holds while a respawn is pending and ends on a win or the last game over.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/routine.h"

namespace game {

class AutoSpawn final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AutoSpawn";

  // What may be spawned, one drawn at random each time; at least one.
  std::vector<engine::TemplateRef> SpawnObjects;
  // A chain goes on while counter is below it; 0 or less means one spawn per Play.
  int maxItemsSpawned = 7;
  // Play by itself when the level starts.
  bool autoSpawn = false;
  // Shortest and longest wait before each spawn, seconds.
  float TimeMin = 0.0f;
  float TimeMax = 0.0f;
  engine::SoundRef spawnSound;
  float spawnSoundVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  std::string Validate() override;
  bool HandleMessage(std::string_view name) override;
  bool HasOperation(std::string_view name) const override;
  bool WantsFrameSteps() const override { return false; }
  void OnStart() override;

  // Starts a spawn chain.
  void Play();
  // Spawns made since the level started.
  int Counter() const { return counter; }

 private:
  engine::Routine SpawnEnemy(float delay);
  float DrawDelay();

  int counter = 0;
};

}  // namespace game
