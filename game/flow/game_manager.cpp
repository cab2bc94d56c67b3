/*
 * Runs one level: it holds the state of play and the running counts of points, coins, bullets and
 * bombs, and shows a floating text for gains. OnCreate publishes the instance and gathers the
 * listeners, and OnStart loads the saved counts. After that, each change of state sets State
 * before notifying the listeners, so one that reads it sees the new value. GameOver takes a life,
 * then either starts the routine that respawns the player or shows the final screen and applies
 * zeroLiveAction. GameFinish saves coins, bullets, progress and stars.
 */
#include "game/flow/game_manager.h"

#include <algorithm>
#include <string>

#include "engine/ads/ad_service.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_module.h"
#include "game/flow/check_point.h"
#include "game/flow/global_value.h"
#include "game/flow/i_listener.h"
#include "game/flow/i_player_respawn_listener.h"
#include "game/flow/level_manager.h"
#include "game/objects/floating_text.h"
#include "game/player/player.h"
#include "game/ui/menu_manager.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(GameManager);

GameManager* GameManager::Instance = nullptr;

void GameManager::Fields(engine::FieldVisitor& v) {
  v.Enum("State", State, kGameStateNames, engine::FieldUse::State);
  v.Enum("zeroLiveAction", zeroLiveAction, kZeroLivesActionNames);
  v("FloatingText", FloatingText);
  v("defaultLive", defaultLive);
  v("defaultBullet", defaultBullet);
  v("defaultBomb", defaultBomb);
  v("resetObjectsOnRespawn", resetObjectsOnRespawn);
  v("currentCheckpoint", currentCheckpoint, {}, engine::FieldUse::State);
  v("checkpointDir", checkpointDir, engine::FieldUse::State);
  v("startPosition", startPosition_, engine::FieldUse::State);
  v("Point", Point, engine::FieldUse::State);
  v("Coin", Coin, engine::FieldUse::State);
  v("Bullet", Bullet, engine::FieldUse::State);
  v("Bomb", Bomb, engine::FieldUse::State);
}

bool GameManager::HandleMessage(std::string_view name) {
  if (name == "StartGame") StartGame();
  else if (name == "Gamepause") Gamepause();
  else if (name == "UnPause") UnPause();
  else if (name == "GameFinish") GameFinish();
  else if (name == "GameOver") GameOver();
  else return false;
  return true;
}

void GameManager::OnCreate() {
  Instance = this;
  // GameFinish measures progress by this copy, taken once as the level is created.
  GlobalValue::levelPlaying = GlobalValue::levelChosen;
  State = GameState::Menu;
  Player = scene().FindFirst<game::Player>();
  if (Player != nullptr) {
    startPosition_ = Player->transform().Position();
    // The facing for a respawn before any checkpoint is reached: 1 for a positive x scale,
    // otherwise -1.
    checkpointDir = Player->transform().LocalScale().x > 0.0f ? 1 : -1;
  }
  // Collected once: listeners created or activated later are never told.
  std::vector<IListener*> found;
  scene().FindAll(found);
  listeners_.clear();
  for (IListener* l : found) {
    auto* component = dynamic_cast<engine::Component*>(l);
    // The raw pointer cannot tell whether its object still lives, so the object's reference is
    // kept beside it for Notify to test. A listener that is not a component gets an empty
    // reference.
    listeners_.push_back({component != nullptr ? component->gameObject().Ref() : engine::ObjectRef(), l});
  }
}

void GameManager::OnStart() {
  menuManager_ = scene().FindFirst<MenuManager>();
  soundManager_ = scene().FindFirst<SoundManager>();
  Coin = GlobalValue::SavedCoins();
  // The default is a floor, not a bonus: with a default of 5, a save of 2 starts at 5 and a save
  // of 9 stays 9. Coins have no such floor.
  Bullet = std::max(GlobalValue::SavedBullets(), defaultBullet);
  Bomb = std::max(GlobalValue::SavedBomb(), defaultBomb);
  State = GameState::Playing;
}

void GameManager::OnFrame(float) {
  // Debug key: finish the level at once, in any state.
  if (engine::Input::Current().GetKeyDown(engine::Key::L)) GameFinish();
}

void GameManager::OnDestroyed() {
  // Cleared only while it still points here, so a manager that has since put itself in Instance is
  // not wiped out by the removal of this one.
  if (Instance == this) Instance = nullptr;
}

void GameManager::AddPoint(int amount, engine::GameObject* source) {
  Point += amount;
  // Without a source the text appears at the world origin.
  const engine::Vec3 at = source != nullptr ? source->transform().Position() : engine::Vec3();
  ShowFloatingText("+" + std::to_string(amount), at.XY(), kYellow);
}

void GameManager::AddCoin(int amount, engine::GameObject* source) {
  Coin += amount;
  const engine::Vec3 at = source != nullptr ? source->transform().Position() : engine::Vec3();
  ShowFloatingText("+1", at.XY(), kYellow);
}

void GameManager::AddBullet(int amount, engine::GameObject* source) {
  Bullet += amount;
  const engine::Vec3 at = source != nullptr ? source->transform().Position() : engine::Vec3();
  ShowFloatingText("Bullet+", at.XY(), kWhite);
}

void GameManager::ShowFloatingText(std::string_view text, engine::Vec2 position, engine::Color color) {
  // A level without the template (or without screens or camera) simply shows no text.
  if (FloatingText.Empty() || menuManager_ == nullptr) return;
  engine::Camera* camera = engine::Camera::Main(scene());
  if (camera == nullptr) return;
  engine::GameObject* label = scene().Instantiate(FloatingText, engine::Vec3(position.x, position.y, 0.0f));
  if (label == nullptr) return;
  engine::Vec3 screen = camera->WorldToScreenPoint(engine::Vec3(position.x, position.y, 0.0f));
  // Texts of one source in one frame (a coin's "+1" and "+25") stack upwards instead of covering
  // each other.
  const std::uint64_t frame = scene().time().frame;
  // The comparison uses the unraised world position, so raising a label does not break the run.
  // Three texts at one spot in one frame get stack counts 0, 1 and 2, and the third sits two steps
  // of kTextStackPixels up; a new frame or another spot starts again at 0.
  if (frame == lastTextFrame_ && engine::PositionsEqual(engine::Vec3(position), engine::Vec3(lastTextPosition_))) {
    ++stackedTexts_;
  } else {
    stackedTexts_ = 0;
  }
  lastTextFrame_ = frame;
  lastTextPosition_ = position;
  screen.y += kTextStackPixels * static_cast<float>(stackedTexts_);
  // Under the screens' layer for labels when they have one, so a tip or the pause screen covers
  // the labels that wait with the frozen game.
  engine::GameObject& screens = menuManager_->gameObject();
  engine::GameObject* layer = screens.FindChild("FloatingTexts");
  label->transform().SetParent(layer != nullptr ? layer : &screens, false);
  label->transform().SetPosition(screen);
  // The label's root carries no widget itself, so the screens must hear that it moved under them.
  if (auto* ui = scene().FindModule<engine::UiModule>()) ui->MarkDirty();
  if (auto* floating = label->GetComponent<game::FloatingText>()) floating->SetText(text, color);
}

void GameManager::StartGame() {
  State = GameState::Playing;
  if (LevelManager::Instance != nullptr) LevelManager::Instance->StartGame();
  if (Player != nullptr) Player->isPlaying = true;
  Notify(&IListener::IPlay);
  engine::Ads().ShowBanner(engine::BannerPosition::Top, engine::BannerSize::SmartBanner);
}

void GameManager::Gamepause() {
  State = GameState::Pause;
  Notify(&IListener::IPause);
}

void GameManager::UnPause() {
  State = GameState::Playing;
  Notify(&IListener::IUnPause);
}

void GameManager::GameFinish() {
  engine::Ads().ShowInterstitial();
  State = GameState::Success;
  Notify(&IListener::ISuccess);
  if (menuManager_ != nullptr) menuManager_->Gamefinish();
  if (soundManager_ != nullptr) SoundManager::PlaySfx(soundManager_->soundGamefinish, 0.5f);
  GlobalValue::SavedCoins(Coin);
  GlobalValue::SavedBullets(Bullet);
  const std::string& level = scene().name();
  GlobalValue::UnlockLevel(level);
  // Progress only ever rises: replaying level 2 after passing level 5 leaves 5 stored.
  if (GlobalValue::levelPlaying > GlobalValue::LevelPass()) GlobalValue::LevelPass(GlobalValue::levelPlaying);
  int stars = 1;
  if (LevelManager* lm = LevelManager::Instance) {
    // The higher threshold is tested first, because a score that reaches it normally reaches the
    // lower one too. With thresholds of 500 and 1000, 300 points give one star, 500 give two and
    // 1000 give three; without a level manager the result is one.
    if (Point >= lm->point3Stars) stars = 3;
    else if (Point >= lm->point2Stars) stars = 2;
  }
  GlobalValue::LevelStar(level, stars);
}

void GameManager::GameOver() {
  engine::Ads().ShowInterstitial();
  State = GameState::GameOver;
  // The life is taken before the listeners are told and before the test below, so both see the new
  // count: 2 saved lives become 1 and lead to a respawn, while 1 becomes 0 and ends the run.
  GlobalValue::SavedLives(GlobalValue::SavedLives() - 1);
  Notify(&IListener::IGameOver);
  if (GlobalValue::SavedLives() > 0) {
    // Marks the wait in which State is GameOver although the run will go on; the routine clears it
    // when it resumes.
    respawnPending_ = true;
    StartRoutine(GotoCheckPointCo(1.5f));
    return;
  }
  if (menuManager_ != nullptr) menuManager_->GameOver();
  if (soundManager_ != nullptr) SoundManager::PlaySfx(soundManager_->soundGameover, 0.5f);
  switch (zeroLiveAction) {
    case ZeroLivesAction::ResetAllWorlds:
      GlobalValue::DeleteAll();
      break;
    case ZeroLivesAction::ResetHighestWorlds:
      // Only bullets, lives and points are rewritten here; DeleteAll is left to the other case.
      GlobalValue::SavedBullets(defaultBullet);
      GlobalValue::SavedLives(defaultLive);
      GlobalValue::SavedPoints(0);
      break;
  }
}

engine::Routine GameManager::GotoCheckPointCo(float seconds) {
  co_await engine::WaitSeconds(seconds);
  // The flag and State are put back before the player and the listeners are, so whatever they
  // start on respawning already finds the level being played.
  respawnPending_ = false;
  State = GameState::Playing;
  if (LevelManager::Instance != nullptr) LevelManager::Instance->GotoCheckPoint();
  engine::GameObject* checkpoint = currentCheckpoint.Get();
  // With no checkpoint reached, or its object gone, the player returns to the position recorded in
  // OnCreate.
  const engine::Vec3 at = checkpoint != nullptr ? checkpoint->transform().Position() : startPosition_;
  if (Player != nullptr) Player->RespawnAt(at.XY(), checkpointDir);
  Notify(&IListener::IOnRespawn);
  // Comes last, so the objects being reset find the player already moved to the respawn point.
  if (resetObjectsOnRespawn) ResetObjectsAtRespawn();
}

// Taking the operation as a member pointer lets one loop, with its one liveness test, serve all
// the events.
void GameManager::Notify(void (IListener::*operation)()) {
  for (const Listener& l : listeners_) {
    // A listener destroyed since the level started is skipped.
    if (l.object) (l.listener->*operation)();
  }
}

void GameManager::ResetObjectsAtRespawn() {
  if (Player == nullptr) return;
  engine::GameObject* checkpointObject = currentCheckpoint.Get();
  CheckPoint* checkpoint = checkpointObject != nullptr ? checkpointObject->GetComponent<CheckPoint>() : nullptr;
  respawnScratch_.clear();
  // Searched afresh at every respawn, unlike listeners_, so objects created during play are reset
  // as well. The vector is a member so that its storage can be reused.
  scene().FindAll(respawnScratch_, true);
  for (IPlayerRespawnListener* listener : respawnScratch_) {
    // The checkpoint is null when the respawn used the start position, so listeners must accept
    // that; the player is always present here.
    listener->OnPlayerRespawnInThisCheckPoint(checkpoint, *Player);
  }
}

}  // namespace game
