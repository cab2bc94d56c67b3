#include "game/ui/level_choose.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(LevelChoose);

void LevelChoose::Fields(engine::FieldVisitor& v) {
  v("Levels", Levels);
  v("numberBlock", numberBlock, engine::FieldUse::State);
  v("currentBlock", currentBlock, engine::FieldUse::State);
}

bool LevelChoose::HandleMessage(std::string_view name) {
  if (name == "Next") Next();
  else if (name == "Previous") Previous();
  else return false;
  return true;
}

// Back to page 1 without touching which page shows: the next turn shows page 2 (or stays on 1).
void LevelChoose::OnActivated() { currentBlock = 1; }

void LevelChoose::OnStart() { numberBlock = static_cast<int>(Levels.size()); }

void LevelChoose::Next() {
  currentBlock += 1;
  ShowBlock();
}

void LevelChoose::Previous() {
  currentBlock -= 1;
  ShowBlock();
}

void LevelChoose::ShowBlock() {
  SoundManager::Click();
  // With no pages there is nothing to show: the turn is only a click.
  if (numberBlock < 1) return;
  for (const engine::ObjectRef& page : Levels) {
    if (engine::GameObject* o = page.Get()) o->SetActive(false);
  }
  if (currentBlock < 1) currentBlock = 1;
  if (currentBlock > numberBlock) currentBlock = numberBlock;
  const auto index = static_cast<std::size_t>(currentBlock - 1);
  if (index < Levels.size()) {
    if (engine::GameObject* o = Levels[index].Get()) o->SetActive(true);
  }
}

}  // namespace game
