#pragma once
// The screen panels of a level and the switches between them: the start screen, the running
// display, the on-screen controls, pause with the music and sound switches, game over, level
// complete and the loading screen. Its start routine lets the level run. One per level scene.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace game {

class MenuManager final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MenuManager";
  // The screen manager of the loaded level; set at creation.
  static MenuManager* Instance;

  // Panels (objects shown and hidden).
  engine::ObjectRef Startmenu;
  engine::ObjectRef GUI;
  engine::ObjectRef Controller;
  engine::ObjectRef Gameover;
  engine::ObjectRef GameFinish;
  engine::ObjectRef GamePause;
  engine::ObjectRef LoadingScreen;
  // Text that shows the level's scene name.
  engine::ObjectRef levelName;
  // The music and sound buttons; their colour shows the switch.
  engine::ObjectRef Music;
  engine::ObjectRef Sound;
  engine::Color colorOn{1, 1, 1, 1};
  engine::Color colorOff{0, 0, 1, 1};

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  // Opens the level: waits time seconds, swaps the start screen for the running display and
  // starts the game.
  engine::Routine StartGame(float time);
  // Level complete: the controls go at once, the level-complete screen comes 2 s later.
  void Gamefinish();
  // Last life lost: the controls go at once, the game-over screen comes 1 s later.
  void GameOver();
  // Shows or hides the pause screen, freezing or resuming game time.
  void Pause();
  void TurnMusic();
  void TurnSound();
  // Leaving the level.
  void NextLevel();
  void RestartGame();
  void HomeScene();
  void ExitGame();

 private:
  // Shows a level's title on the start screen, in a type small enough to fit its card.
  void ShowTitle(const std::string& title);
  engine::Routine GamefinishCo(float time);
  engine::Routine GameOverCo(float time);
  void ColourSwitches();
};

}  // namespace game
