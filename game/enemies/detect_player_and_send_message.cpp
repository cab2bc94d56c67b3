/*
 * Waits for an object with a Player component, then sends one named message to a list of targets
 * and switches itself off; OnStart only warns about a message that no target knows.
 */
#include "game/enemies/detect_player_and_send_message.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/player/player.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(DetectPlayerAndSendMessage);

void DetectPlayerAndSendMessage::Fields(engine::FieldVisitor& v) {
  v("detectSound", detectSound);
  v("detectSoundVolume", detectSoundVolume);
  v("Targets", Targets);
  v("message", message);
}

std::string DetectPlayerAndSendMessage::ValidateReferences() {
  for (std::size_t i = 0; i < Targets.size(); ++i) {
    // The index counts from 0, so an unset second entry is reported as Targets/1.
    if (!Targets[i]) return "Targets/" + std::to_string(i) + " is empty: every target must be set";
  }
  return {};
}

void DetectPlayerAndSendMessage::OnStart() {
  if (Targets.empty()) return;
  // A name no target knows reaches nobody: most likely a typo in the level.
  for (const engine::ObjectRef& ref : Targets) {
    const engine::GameObject* target = ref.Get();
    if (target == nullptr) continue;
    for (const auto& c : target->Components()) {
      // One match on one target is enough to stay silent; a second target without the operation is
      // not reported.
      if (c->HasOperation(message)) return;
    }
  }
  engine::LogWarning(gameObject().Path() + " (DetectPlayerAndSendMessage): message '" + message +
                     "' names no operation of any target");
}

void DetectPlayerAndSendMessage::OnTriggerEnter(engine::Collider& other) {
  // With no targets this returns before the sound and the switch-off, so the area stays active.
  if (other.gameObject().GetComponent<Player>() == nullptr || Targets.empty()) return;
  for (std::size_t i = 0; i < Targets.size(); ++i) {
    engine::GameObject* target = Targets[i].Get();
    if (target == nullptr) {
      engine::LogWarning(gameObject().Path() + " (DetectPlayerAndSendMessage): target " + std::to_string(i) +
                         " is gone; skipped");
      continue;
    }
    target->SendMessage(message);
  }
  SoundManager::PlaySfx(detectSound, detectSoundVolume);
  // Reached even when every target was skipped.
  gameObject().SetActive(false);
}

}  // namespace game
