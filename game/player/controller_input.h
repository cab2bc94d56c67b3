#pragma once
// The on-screen control pad's handlers: screen buttons call them by name on press and release,
// and each drives the scene's player while the level is being played. Also keeps the bullet and
// grenade counters of the screen up to date.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_ref.h"

namespace game {

class Player;

class ControllerInput final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ControllerInput";

  // Objects carrying the UiText of each counter.
  engine::ObjectRef bulletText;
  engine::ObjectRef bombText;

  void Fields(engine::FieldVisitor& v) override;
  bool HandleMessage(std::string_view name) override;
  void OnStart() override;
  void OnFrame(float dt) override;

  // Handlers; each does nothing unless the level is in state Playing.
  void MoveLeft();
  void MoveRight();
  void StopMove();
  void MoveUp();
  void MoveDown();
  void StopLadder();
  void Jump();
  void JumpOff();
  void UseJetpack();
  void StopUseJetpack();
  void MeleeAttack();
  void RangeAttack();
  void ThrowGrenade();
  void RunAndSlide();

 private:
  // A player to drive while the level is being played, or nullptr.
  game::Player* Playing() const;
  static void ShowCount(const engine::ObjectRef& textObject, int value, int& shown);

  bool isMoveLeft = false;
  bool isMoveRight = false;
  engine::ComponentRef<game::Player> Player;
  // The values on screen, so unchanged counters are not written again.
  int bulletShown = -1;
  int bombShown = -1;
  bool countsShown = false;
};

}  // namespace game
