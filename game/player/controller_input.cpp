/*
 * Translates button messages into calls on the scene's player and mirrors the game manager's
 * ammunition counts on screen. HandleMessage looks a name up in a table and runs the handler. Left
 * and right only set a held flag, which OnFrame turns into a move call every frame; the other
 * handlers call the player at once. They all go through Playing, which yields no player unless the
 * level is being played.
 */
#include "game/player/controller_input.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"

namespace game {

REGISTER_COMPONENT(ControllerInput);

void ControllerInput::Fields(engine::FieldVisitor& v) {
  v("bulletText", bulletText, "UiText");
  v("bombText", bombText, "UiText");
  v("isMoveLeft", isMoveLeft, engine::FieldUse::State);
  v("isMoveRight", isMoveRight, engine::FieldUse::State);
}

bool ControllerInput::HandleMessage(std::string_view name) {
  struct Entry {
    std::string_view name;
    void (ControllerInput::*handler)();
  };
  // Names and handlers are paired here only; a handler missing from this table cannot be reached
  // by message.
  static constexpr Entry kHandlers[] = {
      {"MoveLeft", &ControllerInput::MoveLeft},       {"MoveRight", &ControllerInput::MoveRight},
      {"StopMove", &ControllerInput::StopMove},       {"MoveUp", &ControllerInput::MoveUp},
      {"MoveDown", &ControllerInput::MoveDown},       {"StopLadder", &ControllerInput::StopLadder},
      {"Jump", &ControllerInput::Jump},               {"JumpOff", &ControllerInput::JumpOff},
      {"UseJetpack", &ControllerInput::UseJetpack},   {"StopUseJetpack", &ControllerInput::StopUseJetpack},
      {"MeleeAttack", &ControllerInput::MeleeAttack}, {"RangeAttack", &ControllerInput::RangeAttack},
      {"ThrowGrenade", &ControllerInput::ThrowGrenade}, {"RunAndSlide", &ControllerInput::RunAndSlide},
  };
  for (const Entry& e : kHandlers) {
    if (e.name == name) {
      (this->*e.handler)();
      return true;
    }
  }
  // An unknown name is reported as not handled.
  return false;
}

void ControllerInput::OnStart() {
  // Looked up once at the start. If none is found, OnFrame still updates the counters but drives
  // nobody.
  Player = scene().FindFirst<game::Player>();
  if (Player == nullptr) engine::LogError("There are no Player character on scene");
}

void ControllerInput::OnFrame(float) {
  if (const GameManager* gm = GameManager::Instance) {
    ShowCount(bulletText, gm->Bullet, bulletShown);
    ShowCount(bombText, gm->Bomb, bombShown);
  }
  if (Player == nullptr) return;
  // A held direction repeats every frame; the player refuses it itself while not playing.
  if (isMoveLeft) {
    Player->MoveLeft();
  } else if (isMoveRight) {
    Player->MoveRight();
  }
}

void ControllerInput::ShowCount(const engine::ObjectRef& textObject, int value, int& shown) {
  engine::GameObject* o = textObject.Get();
  if (o == nullptr) return;
  auto* text = o->GetComponent<engine::UiText>();
  // Skips the write when the number is already showing, except that an empty text is filled in
  // regardless. With shown at its initial -1, a first count of 5 differs, so "5" is written and
  // remembered.
  if (text == nullptr || (value == shown && !text->text.empty())) return;
  // A 32-bit int needs at most 11 characters, as in -2147483648. to_chars adds no terminator, so
  // the length is taken from the end pointer.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  shown = value;
}

game::Player* ControllerInput::Playing() const {
  const GameManager* gm = GameManager::Instance;
  if (gm == nullptr || gm->State != GameState::Playing) return nullptr;
  // May still be null when the scene has no player, so callers test the result rather than the
  // state.
  return Player;
}

void ControllerInput::MoveLeft() {
  if (Playing() == nullptr) return;
  // The flags exclude each other, so the latest press wins; the movement itself starts in the next
  // OnFrame.
  isMoveLeft = true;
  isMoveRight = false;
}

void ControllerInput::MoveRight() {
  if (Playing() == nullptr) return;
  isMoveLeft = false;
  isMoveRight = true;
}

void ControllerInput::StopMove() {
  game::Player* p = Playing();
  if (p == nullptr) return;
  // The flags are cleared as well, or OnFrame would start the movement again on the next frame.
  p->StopMove();
  isMoveLeft = false;
  isMoveRight = false;
}

void ControllerInput::MoveUp() {
  if (game::Player* p = Playing()) p->MoveUp();
}
void ControllerInput::MoveDown() {
  if (game::Player* p = Playing()) p->MoveDown();
}
void ControllerInput::StopLadder() {
  if (game::Player* p = Playing()) p->StopLadder();
}
void ControllerInput::Jump() {
  if (game::Player* p = Playing()) p->Jump();
}
void ControllerInput::JumpOff() {
  if (game::Player* p = Playing()) p->JumpOff();
}
void ControllerInput::UseJetpack() {
  if (game::Player* p = Playing()) p->UseJetpack();
}
void ControllerInput::StopUseJetpack() {
  if (game::Player* p = Playing()) p->StopUseJetpack();
}
void ControllerInput::MeleeAttack() {
  if (game::Player* p = Playing()) p->MeleeAttack();
}
void ControllerInput::RangeAttack() {
  if (game::Player* p = Playing()) p->RangeAttack();
}
void ControllerInput::ThrowGrenade() {
  if (game::Player* p = Playing()) p->ThrowGrenade();
}
void ControllerInput::RunAndSlide() {
  if (game::Player* p = Playing()) p->RunAndSlide();
}

}  // namespace game
