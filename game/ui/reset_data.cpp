/*
 * On a "Reset" message, wipes the stored values, loads the current scene again and plays the click
 * of the sound manager found in OnStart.
 */
#include "game/ui/reset_data.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/global_value.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(ResetData);

bool ResetData::HandleMessage(std::string_view name) {
  if (name != "Reset") return false;
  Reset();
  return true;
}

void ResetData::OnStart() {
  if (SoundManager* sound = scene().FindFirst<SoundManager>(true)) soundManager_ = sound->gameObject().Ref();
}

void ResetData::Reset() {
  // Must come before the load, so the scene starts from the wiped values.
  GlobalValue::DeleteAll();
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) {
    scenes->LoadScene(scenes->Settings().BuildIndex(scene().name()), true);
  }
  // Without a sound manager the reset still works, just without a click.
  if (engine::GameObject* o = soundManager_.Get()) {
    if (const SoundManager* sound = o->GetComponent<SoundManager>()) SoundManager::PlaySfx(sound->soundClick);
  }
}

}  // namespace game
