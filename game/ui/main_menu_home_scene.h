#pragma once
// The main menu of the game: starts the ad service, shows the music and sound switches, opens and
// closes its panels (level selection, controls, the reset question) and loads a level behind the
// loading screen. One per main-menu scene.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class MainMenuHomeScene final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MainMenuHomeScene";
  // The main menu of the loaded scene; set at creation.
  static MainMenuHomeScene* Instance;

  // The level selection, hidden at creation.
  engine::ObjectRef Levels;
  // Loading screen; optional.
  engine::ObjectRef Loading;
  // The switch buttons; their colour shows the switch.
  engine::ObjectRef Music;
  engine::ObjectRef Sound;
  engine::Color colorOn{1, 1, 1, 1};
  engine::Color colorOff{0, 0, 1, 1};
  // The controls screen and the reset question, hidden at creation; optional.
  engine::ObjectRef Controls;
  engine::ObjectRef ResetConfirm;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  // Shows the loading screen and starts loading the scene in the background.
  void LoadScene(std::string_view name);
  void TurnMusic();
  void TurnSound();
  // Plays the highest open level: the first one not passed yet, or the last once all are.
  void Play();
  // Shows or hides one of the panels, with a click.
  void OpenPanel(const engine::ObjectRef& panel, bool open);

 private:
  void ColourSwitches();
};

}  // namespace game
