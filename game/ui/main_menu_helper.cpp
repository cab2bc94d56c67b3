/*
 * Switches one help panel on or off in answer to two messages; an empty panel reference makes
 * either call do nothing, and other message names return false.
 */
#include "game/ui/main_menu_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace game {

REGISTER_COMPONENT(MainMenuHelper);

bool MainMenuHelper::HandleMessage(std::string_view name) {
  if (name == "ShowHelper") ShowHelper();
  else if (name == "HideHelper") HideHelper();
  else return false;
  return true;
}

void MainMenuHelper::ShowHelper() {
  if (engine::GameObject* o = Helper.Get()) o->SetActive(true);
}

void MainMenuHelper::HideHelper() {
  if (engine::GameObject* o = Helper.Get()) o->SetActive(false);
}

}  // namespace game
