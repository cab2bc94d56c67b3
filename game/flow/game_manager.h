#pragma once
// The run of one level: its state, the four counters, the listeners that hear state changes, the
// checkpoint to respawn at, and the sequences that end a life (game over, respawn) or the level
// (finish with saving, unlocking and the star rating). One per level scene, reached via Instance.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_ref.h"
#include "engine/core/field_visitor.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace game {

class IListener;
class IPlayerRespawnListener;
class MenuManager;
class Player;
class SoundManager;

enum class GameState : int { Menu = 0, Playing = 1, GameOver = 2, Success = 3, Pause = 4 };
inline constexpr std::array<std::string_view, 5> kGameStateNames = {"Menu", "Playing", "GameOver", "Success",
                                                                      "Pause"};

// What the loss of the last life resets.
enum class ZeroLivesAction : int { ResetHighestWorlds = 0, ResetAllWorlds = 1 };
inline constexpr std::array<std::string_view, 2> kZeroLivesActionNames = {"ResetHighestWorlds", "ResetAllWorlds"};

class GameManager final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GameManager";
  // The manager of the loaded level; set at creation.
  static GameManager* Instance;

  // Yellow of the score and coin texts, white of the bullet text.
  static constexpr engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  GameState State = GameState::Menu;
  ZeroLivesAction zeroLiveAction = ZeroLivesAction::ResetHighestWorlds;
  // Template of the floating score text; carries a FloatingText behaviour.
  engine::TemplateRef FloatingText;
  // Lives stored when the last life is lost under ResetHighestWorlds.
  int defaultLive = 10;
  // Fewest bullets a level starts with; also stored when the last life is lost under ResetHighestWorlds.
  int defaultBullet = 3;
  // Fewest grenades a level starts with.
  int defaultBomb = 3;
  // After each respawn, tell every level object that listens (active or not) to put itself back.
  bool resetObjectsOnRespawn = true;

  // The player of the scene, found at creation.
  engine::ComponentRef<game::Player> Player;
  // The last checkpoint touched; none until one is.
  engine::ObjectRef currentCheckpoint;
  // Facing to respawn with: +1 right, -1 left.
  int checkpointDir = 1;

  int Point = 0;
  int Coin = 0;
  int Bullet = 0;
  int Bomb = 0;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDestroyed() override;

  // Adds points and shows "+amount" in yellow at the source.
  void AddPoint(int amount, engine::GameObject* source);
  // Adds coins and shows "+1" in yellow at the source, whatever the amount.
  void AddCoin(int amount, engine::GameObject* source);
  // Adds bullets and shows "Bullet+" in white at the source.
  void AddBullet(int amount, engine::GameObject* source);
  // Shows a floating text on the screen over a world position.
  void ShowFloatingText(std::string_view text, engine::Vec2 position, engine::Color color);

  // Lets the level run: countdown, player control, listeners, banner ad.
  void StartGame();
  void Gamepause();
  void UnPause();
  // The level is won: screen, sound, saving, unlocking and the star rating.
  void GameFinish();
  // One death: takes a life, then respawns or ends the game.
  void GameOver();
  // Respawns the player at the checkpoint (or the start) after seconds of game time.
  engine::Routine GotoCheckPointCo(float seconds);

  // A death with lives left is waiting for its respawn.
  bool IsRespawnPending() const { return respawnPending_; }
  // The position the player respawns at while no checkpoint has been touched.
  engine::Vec3 StartPosition() const { return startPosition_; }

 private:
  struct Listener {
    engine::ObjectRef object;
    IListener* listener = nullptr;
  };
  void Notify(void (IListener::*operation)());
  void ResetObjectsAtRespawn();

  engine::ComponentRef<MenuManager> menuManager_;
  engine::ComponentRef<SoundManager> soundManager_;
  engine::Vec3 startPosition_;
  bool respawnPending_ = false;
  std::vector<Listener> listeners_;
  std::vector<IPlayerRespawnListener*> respawnScratch_;
  // Screen pixels between texts stacked over one source.
  static constexpr float kTextStackPixels = 34.0f;
  std::uint64_t lastTextFrame_ = ~std::uint64_t{0};
  engine::Vec2 lastTextPosition_;
  int stackedTexts_ = 0;
};

}  // namespace game
