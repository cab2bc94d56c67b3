/*
 * Keeps one level's settings and counts its time down. StartGame and GotoCheckPoint both launch
 * CountDownCo, which lowers currentTimer while GameManager's State is Playing and calls KillPlayer
 * when time runs out. KillPlayer leads to GameManager::GameOver, whose delayed respawn calls
 * GotoCheckPoint, so the two managers form a loop.
 */
#include "game/flow/level_manager.h"

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_fields.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(LevelManager);

LevelManager* LevelManager::Instance = nullptr;

void LevelManager::Fields(engine::FieldVisitor& v) {
  v("nextLevel", nextLevel);
  v("title", title);
  v("point2Stars", point2Stars);
  v("point3Stars", point3Stars);
  v("timer", timer);
  v("currentTimer", currentTimer, engine::FieldUse::State);
  v("alarmTimeLess", alarmTimeLess);
  v("soundTimeLess", soundTimeLess);
  v("soundTimeLessVolume", soundTimeLessVolume);
  v("soundTimeUp", soundTimeUp);
  v("soundTimeUpVolume", soundTimeUpVolume);
}

std::string LevelManager::Validate() {
  if (nextLevel.empty()) return "";
  // The name is checked before a file path is built from it.
  if (!engine::AssetPaths::IsValidSceneName(nextLevel)) {
    return "nextLevel: " + engine::Quoted(nextLevel) + " is not a scene name (letters, digits and '_' only)";
  }
  if (!engine::AssetPaths::Exists(engine::AssetPaths::SceneFile(nextLevel))) {
    return "nextLevel: there is no scene " + engine::Quoted(nextLevel);
  }
  return "";
}

bool LevelManager::HandleMessage(std::string_view name) {
  if (name == "KillPlayer") KillPlayer();
  else return false;
  return true;
}

void LevelManager::OnCreate() {
  Instance = this;
  currentTimer = timer;
}

void LevelManager::OnStart() { Player = scene().FindFirst<game::Player>(); }

void LevelManager::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

void LevelManager::StartGame() { StartRoutine(CountDownCo()); }

void LevelManager::GotoCheckPoint() { StartRoutine(CountDownCo()); }

void LevelManager::KillPlayer() {
  // The player is stopped before GameOver takes the life and tells the listeners.
  if (Player != nullptr) Player->Kill();
  if (GameManager::Instance != nullptr) GameManager::Instance->GameOver();
}

engine::Routine LevelManager::CountDownCo() {
  // Re-arms itself one tick at a time; the first tick that finds the level not played ends it.
  do {
    co_await engine::WaitSeconds(1.0f);
    // State is looked at after the wait, so a countdown that wakes during a pause or after a death
    // ends without taking a second off.
    if (GameManager::Instance == nullptr || GameManager::Instance->State != GameState::Playing) co_return;
    currentTimer -= 1;
    const int t = currentTimer;
    // Equality makes the alarm sound on one tick only: with a limit of 60, going from 61 to 60
    // plays it and 59 does not.
    if (t == alarmTimeLess) {
      SoundManager::PlaySfx(soundTimeLess, soundTimeLessVolume);
    } else if (t <= 0) {
      SoundManager::PlaySfx(soundTimeUp, soundTimeUpVolume);
      KillPlayer();
    }
  } while (currentTimer > 0);
}

}  // namespace game
