#include "game/ui/tutorial_flag.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "game/player/player.h"
#include "game/ui/tutorial.h"

namespace game {

REGISTER_COMPONENT(TutorialFlag);

void TutorialFlag::Fields(engine::FieldVisitor& v) {
  v("tutorialSprite", tutorialSprite);
  v("tutorialLines", tutorialLines);
}

void TutorialFlag::OnTriggerEnter(engine::Collider& other) { OpenFor(other); }
void TutorialFlag::OnTriggerStay(engine::Collider& other) { OpenFor(other); }

void TutorialFlag::OpenFor(engine::Collider& other) {
  // Not during the start screen, a death or a teleport: the tip waits until the player can act.
  const auto* player = other.gameObject().GetComponent<game::Player>();
  if (player == nullptr || !player->isPlaying) return;
  if (Tutorial::Instance != nullptr) Tutorial::Instance->Open(tutorialSprite, tutorialLines);
  // Each flag shows once per level load.
  if (auto* box = gameObject().GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
}

}  // namespace game
