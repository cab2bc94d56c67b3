/*
 * Turns Escape and the "FocusLost" message into calls of MenuManager::Pause, after checking both
 * the shown panel and the time scale.
 */
#include "game/ui/pause_key.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "game/ui/menu_manager.h"

namespace game {

REGISTER_COMPONENT(PauseKey);

namespace {
bool Shown(const engine::ObjectRef& panel) {
  const engine::GameObject* o = panel.Get();
  return o != nullptr && o->activeInHierarchy();
}
}  // namespace

bool PauseKey::HandleMessage(std::string_view name) {
  if (name != "FocusLost") return false;
  // Pause toggles, so calling it while the pause screen is up would resume the game; hence only
  // Playing is asked.
  if (Playing()) MenuManager::Instance->Pause();
  return true;
}

void PauseKey::OnFrame(float) {
  if (!engine::Input::Current().GetKeyDown(engine::Key::Escape)) return;
  if (Playing() || Paused()) MenuManager::Instance->Pause();
}

bool PauseKey::Playing() const {
  const MenuManager* menu = MenuManager::Instance;
  // A tutorial pop-up freezes time but leaves the display up, so the panel alone would not do.
  return menu != nullptr && Shown(menu->GUI) && scene().time().timeScale != 0.0f;
}

bool PauseKey::Paused() const {
  const MenuManager* menu = MenuManager::Instance;
  return menu != nullptr && Shown(menu->GamePause) && scene().time().timeScale == 0.0f;
}

}  // namespace game
