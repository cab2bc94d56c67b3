/*
 * Moves a level through its screens by switching panels on and off, and keeps game time, the sound
 * switches and scene loading in step with them. Creation leaves only the start screen up; the
 * start step then launches a routine that swaps it for the running display and tells the game
 * manager to begin. After that, named messages reach the operations through HandleMessage, and the
 * two level endings leave their delayed screen to a routine. The scene's timeScale is shared
 * state: Pause both reads and sets it, and the destroy step puts it back to 1.
 */
#include "game/ui/menu_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_manager.h"
#include "game/flow/global_value.h"
#include "game/flow/level_manager.h"
#include "game/ui/sound_manager.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(MenuManager);

MenuManager* MenuManager::Instance = nullptr;

namespace {

// Panels left unset in a level's screens are simply not switched.
void Show(const engine::ObjectRef& panel, bool visible) {
  if (engine::GameObject* o = panel.Get()) o->SetActive(visible);
}

}  // namespace

void MenuManager::Fields(engine::FieldVisitor& v) {
  v("Startmenu", Startmenu);
  v("GUI", GUI);
  v("Controller", Controller);
  v("Gameover", Gameover);
  v("GameFinish", GameFinish);
  v("GamePause", GamePause);
  v("LoadingScreen", LoadingScreen);
  v("levelName", levelName);
  v("Music", Music);
  v("Sound", Sound);
  v("colorOn", colorOn);
  v("colorOff", colorOff);
}

// Names match exactly, case included ("Gamefinish" but "GameOver"). False means the name is not
// one of these and nothing was done.
bool MenuManager::HandleMessage(std::string_view name) {
  if (name == "Gamefinish") Gamefinish();
  else if (name == "GameOver") GameOver();
  else if (name == "Pause") Pause();
  else if (name == "TurnMusic") TurnMusic();
  else if (name == "TurnSound") TurnSound();
  else if (name == "NextLevel") NextLevel();
  else if (name == "RestartGame") RestartGame();
  else if (name == "HomeScene") HomeScene();
  else if (name == "ExitGame") ExitGame();
  else return false;
  return true;
}

void MenuManager::OnCreate() {
  Instance = this;
  Show(Startmenu, true);
  Show(GUI, false);
  Show(Controller, false);
  Show(Gameover, false);
  Show(GameFinish, false);
  Show(GamePause, false);
  Show(LoadingScreen, false);
  // A first text for the label: OnStart replaces it if the level manager has a title, otherwise
  // the scene name stays.
  SetWidgetText(levelName.Get(), scene().name());
}

void MenuManager::ShowTitle(const std::string& title) {
  engine::GameObject* label = levelName.Get();
  if (label == nullptr) return;
  SetWidgetText(label, title);
  auto* text = label->GetComponent<engine::UiText>();
  const auto* rect = label->GetComponent<engine::ScreenRect>();
  if (text == nullptr || rect == nullptr || title.empty()) return;
  // A long title gets a smaller type so it stays on the card: bold glyphs of the UI font are
  // about 0.62 of the type size wide on average.
  constexpr float kGlyphWidth = 0.62f;
  // A label 600 wide with 20 characters gives 600 / (0.62 * 20) = 48.4, cut to 48. The empty title
  // was turned away above, as it would divide by zero. size() counts bytes, so a multi-byte
  // character counts more than once and makes the type smaller.
  const int fits = static_cast<int>(rect->Size().x / (kGlyphWidth * static_cast<float>(title.size())));
  // The type shrinks to what fits but the floor of 12 wins: 100 characters on 600 would fit at 9
  // and still get 12.
  text->fontSize = std::max(12, std::min(text->fontSize, fits));
}

void MenuManager::OnStart() {
  // Every creation step has run by now, so the level manager's title is known.
  const LevelManager* level = LevelManager::Instance;
  if (level != nullptr && !level->title.empty()) ShowTitle(level->title);
  StartRoutine(StartGame(2.0f));
  ColourSwitches();
}

void MenuManager::OnDestroyed() {
  // Whatever screen was up when the level ended, the game runs at normal speed afterwards.
  scene().time().timeScale = 1.0f;
  // Cleared only while it still points here, so a manager created before this one is destroyed
  // keeps its place.
  if (Instance == this) Instance = nullptr;
}

engine::Routine MenuManager::StartGame(float time) {
  // The two waits add up to time: 2.0 gives 1.5 s and then 0.5 s. A time below 0.5 would make the
  // first one negative.
  co_await engine::WaitSeconds(time - 0.5f);
  co_await engine::WaitSeconds(0.5f);
  Show(Startmenu, false);
  Show(GUI, true);
  Show(Controller, true);
  if (GameManager::Instance != nullptr) GameManager::Instance->StartGame();
}

void MenuManager::Gamefinish() {
  StartRoutine(GamefinishCo(2.0f));
  Show(Controller, false);
}

void MenuManager::GameOver() {
  StartRoutine(GameOverCo(1.0f));
  Show(Controller, false);
}

engine::Routine MenuManager::GamefinishCo(float time) {
  Show(GUI, false);
  co_await engine::WaitSeconds(time);
  Show(GameFinish, true);
}

engine::Routine MenuManager::GameOverCo(float time) {
  Show(GUI, false);
  co_await engine::WaitSeconds(time);
  Show(Gameover, true);
}

void MenuManager::Pause() {
  SoundManager::Click();
  engine::GameTime& time = scene().time();
  // There is no separate pause flag: a timeScale of 0, whoever set it, counts as paused, and the
  // call then resumes at 1.
  if (time.timeScale != 0.0f) {
    Show(GamePause, true);
    Show(GUI, false);
    time.timeScale = 0.0f;
  } else {
    if (SoundManager::Instance != nullptr) SoundManager::PlaySfx(SoundManager::Instance->soundPause);
    Show(GamePause, false);
    Show(GUI, true);
    time.timeScale = 1.0f;
  }
}

void MenuManager::TurnMusic() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  // Must follow the flip, since the colours are read from the flags.
  ColourSwitches();
  const float on = SoundManager::Instance != nullptr ? SoundManager::Instance->musicsGameVolume : 0.0f;
  // Music is silenced through its volume, so switching it on again needs the scene's own level:
  // with musicsGameVolume at 0.5, on sets 0.5 and off sets 0.
  SoundManager::MusicVolume(GlobalValue::isMusic ? on : 0.0f);
  SoundManager::Click();
}

void MenuManager::TurnSound() {
  GlobalValue::isSound = !GlobalValue::isSound;
  ColourSwitches();
  SoundManager::SoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
  SoundManager::Click();
}

void MenuManager::ColourSwitches() {
  SetWidgetColor(Music.Get(), GlobalValue::isMusic ? colorOn : colorOff);
  SetWidgetColor(Sound.Get(), GlobalValue::isSound ? colorOn : colorOff);
}

void MenuManager::NextLevel() {
  scene().time().timeScale = 1.0f;
  SoundManager::Click();
  // Playing level 3 makes this 4. The scene loaded below comes from the level manager's nextLevel,
  // not from this number, so the two have to agree.
  GlobalValue::levelChosen = GlobalValue::levelPlaying + 1;
  Show(LoadingScreen, true);
  engine::SceneManager* scenes = engine::SceneManager::Get();
  if (scenes != nullptr && LevelManager::Instance != nullptr) scenes->LoadScene(LevelManager::Instance->nextLevel, true);
}

void MenuManager::RestartGame() {
  scene().time().timeScale = 1.0f;
  SoundManager::Click();
  Show(LoadingScreen, true);
  // By build position: the level starts over with the stored values only.
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) {
    scenes->LoadScene(scenes->Settings().BuildIndex(scene().name()), true);
  }
}

void MenuManager::HomeScene() {
  SoundManager::Click();
  scene().time().timeScale = 1.0f;
  Show(LoadingScreen, true);
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadScene("MainMenu", true);
}

// Unlike the other exits this shows no loading screen, plays no click and passes false to
// LoadScene. Time is put back by OnDestroyed.
void MenuManager::ExitGame() {
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadScene("MainMenu", false);
}

}  // namespace game
