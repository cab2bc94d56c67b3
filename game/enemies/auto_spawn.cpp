/*
 * Makes randomly chosen objects one after another, with a random wait before each. Play, called by
 * OnStart or by message, starts SpawnEnemy, which waits, spawns, and then decides whether to go
 * on. The counter belongs to this object and not to one run, so a later Play continues the same
 * count.
 */
#include "game/enemies/auto_spawn.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/enemies/enemy_support.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(AutoSpawn);

void AutoSpawn::Fields(engine::FieldVisitor& v) {
  v("SpawnObjects", SpawnObjects);
  v("maxItemsSpawned", maxItemsSpawned);
  v("autoSpawn", autoSpawn);
  v("TimeMin", TimeMin);
  v("TimeMax", TimeMax);
  v("spawnSound", spawnSound);
  v("spawnSoundVolume", spawnSoundVolume);
  v("counter", counter, engine::FieldUse::State);
}

std::string AutoSpawn::Validate() {
  // SpawnEnemy indexes the list without checking it, so it relies on these rules.
  if (SpawnObjects.empty()) return "SpawnObjects needs at least one template";
  for (const engine::TemplateRef& t : SpawnObjects) {
    if (t.Empty()) return "SpawnObjects has an empty entry";
  }
  return {};
}

bool AutoSpawn::HandleMessage(std::string_view name) {
  if (name != "Play") return false;
  Play();
  return true;
}

bool AutoSpawn::HasOperation(std::string_view name) const { return name == "Play"; }

void AutoSpawn::OnStart() {
  if (autoSpawn) Play();
  counter = 0;
}

void AutoSpawn::Play() { StartRoutine(SpawnEnemy(DrawDelay())); }

float AutoSpawn::DrawDelay() { return scene().random().Range(TimeMin, TimeMax); }

engine::Routine AutoSpawn::SpawnEnemy(float delay) {
  for (;;) {
    co_await engine::WaitSeconds(delay);
    SoundManager::PlaySfx(spawnSound, spawnSoundVolume);
    const int pick = scene().random().Range(0, static_cast<int>(SpawnObjects.size()));
    scene().Instantiate(SpawnObjects[pick], transform().Position(), 0.0f);
    counter += 1;
    // Tested after the spawn, so a run makes at least one object; a limit below 1 makes exactly
    // one.
    if (maxItemsSpawned < 1 || counter >= maxItemsSpawned) co_return;
    // A dead player with a respawn under way holds the chain; a win or the last life ends it.
    while (PlayCycleGate() == CycleGate::Wait) co_await engine::NextFrame();
    // Asked again because the wait above can also finish with play at its end.
    if (PlayCycleGate() == CycleGate::End) co_return;
    // Drawn only once play goes on, so a respawned player gets a full delay before the next
    // object.
    delay = DrawDelay();
  }
}

}  // namespace game
