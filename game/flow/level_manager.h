#pragma once
// The settings of one level (time limit, star thresholds, the next level) and its countdown.
// KillPlayer is the one way the player dies. One per level scene, reached via Instance.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_ref.h"
#include "engine/core/field_visitor.h"
#include "engine/core/routine.h"

namespace game {

class Player;

class LevelManager final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LevelManager";
  // The level manager of the loaded level; set at creation.
  static LevelManager* Instance;

  // Scene name of the level the next-level action loads; empty = no next level.
  std::string nextLevel;
  // The level's name for players ("Springs and Gems"), shown on its start screen in place of the
  // scene name; empty shows the scene name.
  std::string title;
  // The player, found when the level starts running.
  engine::ComponentRef<game::Player> Player;
  // Fewest points for 2 and for 3 stars.
  int point2Stars = 300;
  int point3Stars = 500;
  // Time limit of the level, in seconds.
  int timer = 300;
  // Seconds left; set to timer at creation and never reset during the level.
  int currentTimer = 300;
  // Seconds left at which the alarm sounds.
  int alarmTimeLess = 60;
  engine::SoundRef soundTimeLess;
  float soundTimeLessVolume = 0.5f;
  engine::SoundRef soundTimeUp;
  float soundTimeUpVolume = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  // nextLevel names a scene that exists (checked at load, not when the level is won).
  std::string Validate() override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  // Starts the countdown.
  void StartGame();
  // Starts the countdown again after a respawn, from the time left.
  void GotoCheckPoint();
  // Stops the player and hands the death to the game manager.
  void KillPlayer();

 private:
  // One tick of the countdown per second of game time while the level is played.
  engine::Routine CountDownCo();
};

}  // namespace game
