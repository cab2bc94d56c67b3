#pragma once
// A block the player strikes from below with its head. Each strike may release one random
// treasure at spawnPoint and knocks out the enemies standing on top (damage 10000, pushed up, the
// block named as instigator, which enemies take as fatal). After its last strike a Destroyable
// block vanishes (it is deactivated, not destroyed) and a Rocky block stays as a plain solid block
// showing imageBlockStatic. A respawn at a checkpoint makes either usable again.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/flow/i_player_respawn_listener.h"

namespace engine {
class Animator;
}

namespace game {

class Block final : public engine::Component, public IPlayerRespawnListener {
 public:
  static constexpr std::string_view kTypeName = "Block";

  enum class BlockTyle : std::int32_t { Destroyable = 0, Rocky = 1 };
  static constexpr std::array<std::string_view, 2> kBlockTyleNames{"Destroyable", "Rocky"};

  BlockTyle blockTyle = BlockTyle::Destroyable;
  // Layers of the enemies knocked out by a strike.
  engine::LayerMask enemiesLayer = 0;
  // Strikes the block takes; below 1 counts as 1.
  int maxHit = 1;
  // Upward push given to knocked-out enemies, units per second.
  float pushEnemyUp = 7.0f;
  // Radius of the circle at spawnPoint in which enemies are knocked out, world units.
  float sizeDetectEnemies = 0.25f;
  // Kept for level data; no rule reads it.
  int pointToAdd = 100;
  // Made where a Destroyable block vanishes (its debris); optional.
  engine::TemplateRef DestroyEffect;
  // Candidates of a strike, one drawn at random; an empty entry releases nothing.
  std::vector<engine::TemplateRef> Treasure;
  // Where treasures appear and enemies are looked for, on top of the block (required).
  engine::ObjectRef spawnPoint;
  // The look of a spent Rocky block.
  engine::SpriteRef imageBlockStatic;
  engine::SoundRef soundDestroy;
  float soundDestroyVolume = 0.5f;
  engine::SoundRef soundSpawn;
  float soundSpawnVolume = 0.5f;
  // The object whose SpriteRenderer shows the block (required).
  engine::ObjectRef spriteRenderer;

  // One strike from below.
  void Hit();
  // Strikes left.
  int HitsLeft() const { return currentHitLeft; }
  // Puts the block back as it was at the start.
  void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) override;

  void Fields(engine::FieldVisitor& v) override;
  std::string ValidateReferences() override;
  bool HandleMessage(std::string_view name) override;
  bool WantsFrameSteps() const override { return false; }
  void OnCreate() override;

 private:
  void KnockOutEnemiesOnTop();
  void ShowSprite(const engine::SpriteRef& sprite);

  engine::Animator* anim = nullptr;
  engine::SpriteRef oldSprite;
  int currentHitLeft = 1;
};

}  // namespace game
