/*
 * Shows a tip over the level and stops time while it is open. Open fills in the picture and texts,
 * shows the panel and sets the time scale to 0; the "Close" message hides the panel and sets it to
 * 1. TutorialFlag reaches the pop-up through Instance, which is set in OnStart.
 */
#include "game/ui/tutorial.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"
#include "game/ui/widgets.h"

namespace game {

REGISTER_COMPONENT(Tutorial);

Tutorial* Tutorial::Instance = nullptr;

void Tutorial::Fields(engine::FieldVisitor& v) {
  v("ImageTut", ImageTut, "UiImage");
  v("TextLines", TextLines, "UiText");
  v("Panel", Panel);
  v("sound", sound);
}

bool Tutorial::HandleMessage(std::string_view name) {
  if (name == "Close") Close();
  else return false;
  return true;
}

void Tutorial::OnStart() {
  Instance = this;
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

void Tutorial::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

void Tutorial::Open(const engine::SpriteRef& picture, const std::vector<std::string>& lines) {
  if (GameManager::Instance != nullptr && GameManager::Instance->Player != nullptr) {
    // Otherwise the player would still have this sideways speed when time runs again.
    GameManager::Instance->Player->velocity.x = 0.0f;
  }
  SoundManager::PlaySfx(sound);
  if (engine::GameObject* image = ImageTut.Get()) {
    if (auto* ui = image->GetComponent<engine::UiImage>()) ui->SetSprite(picture.name);
  }
  for (std::size_t i = 0; i < TextLines.size(); ++i) {
    // Every row is written: with 3 rows and 1 line, the other two get an empty text, which clears
    // the previous tip.
    SetWidgetText(TextLines[i].Get(), i < lines.size() ? std::string_view(lines[i]) : std::string_view());
  }
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
  scene().time().timeScale = 0.0f;
}

void Tutorial::Close() {
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
  scene().time().timeScale = 1.0f;
}

}  // namespace game
