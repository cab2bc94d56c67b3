/*
 * Turns a strike, called directly or sent as the message "Hit", into a treasure draw, a knock-out
 * on top, an animation and one strike off currentHitLeft. When that count reaches 0, blockTyle
 * decides how the block ends. OnCreate stores the starting sprite and fills the count, and the
 * respawn callback puts both back.
 */
#include "game/combat/block.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/combat/circle_hits.h"
#include "game/combat/i_can_take_damage.h"
#include "game/ui/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Block);

namespace {
// Enough to kill whatever stands on a struck block.
constexpr float kKnockOutDamage = 10000.0f;
}  // namespace

void Block::Fields(engine::FieldVisitor& v) {
  v.Enum("blockTyle", blockTyle, kBlockTyleNames);
  v("enemiesLayer", enemiesLayer);
  v("maxHit", maxHit);
  v("pushEnemyUp", pushEnemyUp);
  v("sizeDetectEnemies", sizeDetectEnemies);
  v("pointToAdd", pointToAdd);
  v("DestroyEffect", DestroyEffect);
  v("Treasure", Treasure);
  v("spawnPoint", spawnPoint);
  v("imageBlockStatic", imageBlockStatic);
  v("soundDestroy", soundDestroy);
  v("soundDestroyVolume", soundDestroyVolume);
  v("soundSpawn", soundSpawn);
  v("soundSpawnVolume", soundSpawnVolume);
  v("spriteRenderer", spriteRenderer, "SpriteRenderer");
  v("currentHitLeft", currentHitLeft, engine::FieldUse::State);
}

std::string Block::ValidateReferences() {
  if (!spawnPoint) return "spawnPoint: the place on top of the block is required";
  if (!spriteRenderer) return "spriteRenderer: the object showing the block is required";
  return {};
}

bool Block::HandleMessage(std::string_view name) {
  if (name != "Hit") return false;
  Hit();
  return true;
}

// The starting sprite has to be stored here, before a last strike can replace it through
// ShowSprite.
void Block::OnCreate() {
  anim = gameObject().GetComponent<engine::Animator>();
  if (const engine::GameObject* shown = spriteRenderer.Get()) {
    if (const auto* sprite = shown->GetComponent<engine::SpriteRenderer>()) oldSprite = sprite->sprite;
  }
  // Hit ignores a block whose count is below 1, so a maxHit of 0 would otherwise make it
  // impossible to strike.
  currentHitLeft = std::max(1, maxHit);
}

void Block::Hit() {
  // A spent Rocky block stays active and can still be struck; nothing happens until a respawn
  // refills the count.
  if (currentHitLeft < 1) return;
  const engine::GameObject* point = spawnPoint.Get();
  const engine::Vec3 top = point != nullptr ? point->transform().Position() : transform().Position();

  bool released = false;
  if (!Treasure.empty()) {
    // Range leaves out its upper end: with 3 entries the index is 0, 1 or 2. The check above keeps
    // an empty list from being indexed.
    const engine::TemplateRef& treasure = Treasure[scene().random().Range(0, static_cast<int>(Treasure.size()))];
    if (!treasure.Empty()) {
      released = true;
      scene().Instantiate(treasure, top);
      SoundManager::PlaySfx(soundSpawn, soundSpawnVolume);
    }
  }
  KnockOutEnemiesOnTop();
  if (anim != nullptr) anim->SetTrigger("hit");

  currentHitLeft -= 1;
  // With maxHit 3 the count goes 2, 1, 0: the first two strikes return here and the third ends the
  // block.
  if (currentHitLeft > 0) return;
  if (blockTyle == BlockTyle::Rocky) {
    if (anim != nullptr) anim->SetEnabled(false);
    ShowSprite(imageBlockStatic);
    return;
  }
  // The break sound is left out when this last strike released a treasure, because soundSpawn has
  // already been played.
  if (!released) SoundManager::PlaySfx(soundDestroy, soundDestroyVolume);
  if (!DestroyEffect.Empty()) scene().Instantiate(DestroyEffect, transform().Position());
  gameObject().SetActive(false);
}

void Block::KnockOutEnemiesOnTop() {
  const engine::GameObject* point = spawnPoint.Get();
  if (point == nullptr) return;
  const CircleHits hits(scene(), point->transform().Position().XY(), sizeDetectEnemies, enemiesLayer);
  for (int i = 0; i < hits.Count(); ++i) {
    engine::Log(hits.Collider(i).gameObject().name());
    // Asked for hit by hit, since damage dealt earlier in this loop may have destroyed a later
    // receiver's object.
    if (ICanTakeDamage* receiver = hits.Receiver(i)) {
      receiver->TakeDamage(kKnockOutDamage, {0.0f, pushEnemyUp}, &gameObject());
    }
  }
}

void Block::OnPlayerRespawnInThisCheckPoint(CheckPoint* /*checkpoint*/, Player& /*player*/) {
  ShowSprite(oldSprite);
  currentHitLeft = std::max(1, maxHit);
  gameObject().SetActive(true);
}

void Block::ShowSprite(const engine::SpriteRef& sprite) {
  engine::GameObject* shown = spriteRenderer.Get();
  auto* renderer = shown != nullptr ? shown->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (renderer != nullptr) renderer->SetSprite(sprite.name);
}

}  // namespace game
