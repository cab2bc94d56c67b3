/*
 * Turns the main menu's button messages into actions: toggling music and sound, opening and
 * closing panels, and starting a level. The switches live in GlobalValue, so each toggle flips the
 * flag there first and then updates the colours and the volume from it. Level buttons reach this
 * object through Instance, and both they and Play record levelChosen before calling LoadScene.
 */
#include "game/ui/main_menu_home_scene.h"

#include <string>

#include "engine/ads/ad_service.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/global_value.h"
#include "game/ui/level.h"
#include "game/ui/sound_manager.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(MainMenuHomeScene);

MainMenuHomeScene* MainMenuHomeScene::Instance = nullptr;

namespace {
void Show(const engine::ObjectRef& panel, bool visible) {
  // Panels that are not set are skipped, which is what makes them optional.
  if (engine::GameObject* o = panel.Get()) o->SetActive(visible);
}
}  // namespace

void MainMenuHomeScene::Fields(engine::FieldVisitor& v) {
  v("Levels", Levels);
  v("Loading", Loading);
  v("Music", Music);
  v("Sound", Sound);
  v("colorOn", colorOn);
  v("colorOff", colorOff);
  v("Controls", Controls);
  v("ResetConfirm", ResetConfirm);
}

bool MainMenuHomeScene::HandleMessage(std::string_view name) {
  if (name == "TurnMusic") TurnMusic();
  else if (name == "TurnSound") TurnSound();
  else if (name == "Play") Play();
  else if (name == "OpenLevels") OpenPanel(Levels, true);
  else if (name == "CloseLevels") OpenPanel(Levels, false);
  else if (name == "OpenControls") OpenPanel(Controls, true);
  else if (name == "CloseControls") OpenPanel(Controls, false);
  else if (name == "AskReset") OpenPanel(ResetConfirm, true);
  else if (name == "CancelReset") OpenPanel(ResetConfirm, false);
  else return false;
  return true;
}

void MainMenuHomeScene::OnCreate() {
  // Set at creation so that other components can already find the menu when they start.
  Instance = this;
  Show(Loading, false);
  Show(Levels, false);
  Show(Controls, false);
  Show(ResetConfirm, false);
  engine::Ads().Initialise();
}

void MainMenuHomeScene::OnStart() {
  ColourSwitches();
  engine::Ads().ShowBanner(engine::BannerPosition::Top, engine::BannerSize::SmartBanner);
}

void MainMenuHomeScene::OnDestroyed() {
  // Clears the pointer only if it is still this menu, so destroying an old menu can't wipe out a
  // newer one that has taken its place.
  if (Instance == this) Instance = nullptr;
}

void MainMenuHomeScene::LoadScene(std::string_view name) {
  Show(Loading, true);
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadScene(name, true);
}

void MainMenuHomeScene::TurnMusic() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  ColourSwitches();
  // Music goes back to the SoundManager's own game volume, not to full volume as sound does;
  // without a SoundManager it stays at 0.
  const float on = SoundManager::Instance != nullptr ? SoundManager::Instance->musicsGameVolume : 0.0f;
  SoundManager::MusicVolume(GlobalValue::isMusic ? on : 0.0f);
  SoundManager::Click();
}

void MainMenuHomeScene::TurnSound() {
  GlobalValue::isSound = !GlobalValue::isSound;
  ColourSwitches();
  SoundManager::SoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
  SoundManager::Click();
}

void MainMenuHomeScene::Play() {
  SoundManager::Click();
  const engine::SceneManager* scenes = engine::SceneManager::Get();
  if (scenes == nullptr) return;
  const std::vector<int> levels = Level::NumbersInSceneList(scenes->Settings().scenes);
  // With no level scenes the button only clicks, and front() below is never called on an empty
  // list.
  if (levels.empty()) return;
  // The highest level open: the one after the highest passed, or the last one of the list.
  const long long open = static_cast<long long>(GlobalValue::LevelPass()) + 1;
  // The list is ascending, so the last number that fits is the highest. For levels 1, 2, 3, a
  // LevelPass of 1 picks 2 and a LevelPass of 9 picks 3. If none fits, the lowest level is played.
  int chosen = levels.front();
  for (int n : levels) {
    if (n <= open) chosen = n;
  }
  GlobalValue::levelChosen = chosen;
  LoadScene(Level::SceneName(chosen));
}

void MainMenuHomeScene::OpenPanel(const engine::ObjectRef& panel, bool open) {
  SoundManager::Click();
  Show(panel, open);
}

// Reads the flags as they are now, so it must run after a flag has been flipped.
void MainMenuHomeScene::ColourSwitches() {
  SetWidgetColor(Music.Get(), GlobalValue::isMusic ? colorOn : colorOff);
  SetWidgetColor(Sound.Get(), GlobalValue::isSound ? colorOn : colorOff);
}

}  // namespace game
