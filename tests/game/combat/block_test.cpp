// Blocks struck from below: treasure, enemies on top, the last strike of each kind, the reset; and
// the player's head bump that strikes them.

#include <gtest/gtest.h>

#include "engine/physics/circle_collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/combat/block.h"
#include "tests/game/combat/combat_fixture.h"
#include "tests/game/player/player_scene.h"

namespace game::testing {
namespace {

class BlockTest : public CombatFixture {
 protected:
  void SetUp() override {
    BuildLevel();
    StartLevel();
  }
  // A block at (10, 5) with its spawn point on top and its sprite on the object itself.
  Block& MakeBlock(Block::BlockTyle kind, int maxHit, std::vector<engine::TemplateRef> treasure = {}) {
    scene_->BeginBatch();
    engine::GameObject& o = Thing("Block", "Block", {10, 5}, {1, 1}, false);
    o.AddComponent<engine::SpriteRenderer>().sprite.name = "block_question";
    // Points to the animator of the block made last, so a test with two blocks has to look up the
    // earlier one itself.
    anim_ = &o.AddComponent<engine::Animator>();
    engine::GameObject& top = scene_->CreateObject("Top", &o);
    // The block's top side is 0.5 above its centre, so the spawn point sits 0.25 clear of it, at
    // (10, 5.75) in the scene.
    top.transform().SetLocalPosition({0, 0.75f, 0});
    auto& block = o.AddComponent<Block>();
    block.blockTyle = kind;
    block.maxHit = maxHit;
    block.Treasure = std::move(treasure);
    block.spawnPoint = &top;
    block.spriteRenderer = &o;
    block.imageBlockStatic.name = "block_used";
    block.enemiesLayer = Mask({"Enemy"});
    block.soundSpawn = Clip("spawn");
    block.soundDestroy = Clip("break");
    block.DestroyEffect = engine::TemplateRef{{"effects/HitSpark"}};
    scene_->EndBatch();
    return block;
  }
  static engine::TemplateRef Spark() { return engine::TemplateRef{{"effects/HitSpark"}}; }
  std::string SpriteOf(const Block& b) const { return b.gameObject().GetComponent<engine::SpriteRenderer>()->sprite.name; }

  engine::Animator* anim_ = nullptr;
};

TEST_F(BlockTest, ARockyBlockReleasesATreasureOrNothingPerStrikeThenStaysSpent) {
  // The empty entry in the middle stands for a strike that releases nothing. Which strike draws
  // which entry is left open: the loop only demands at most one treasure each time and a spawn
  // sound exactly when there is one.
  Block& block = MakeBlock(Block::BlockTyle::Rocky, 3, {Spark(), {}, Spark()});
  for (int strike = 0; strike < 3; ++strike) {
    // Effects of earlier strikes are still in the scene, as no step runs in between, so each
    // strike is judged by the difference.
    const int before = Count("HitSpark");
    const int sounds = Plays("spawn");
    block.Hit();
    EXPECT_LE(Count("HitSpark") - before, 1);
    EXPECT_EQ(Count("HitSpark") - before, Plays("spawn") - sounds) << "a sound with each treasure, none without";
  }
  EXPECT_EQ(block.HitsLeft(), 0);
  EXPECT_EQ(SpriteOf(block), "block_used");
  EXPECT_FALSE(anim_->enabled());
  EXPECT_TRUE(block.gameObject().activeSelf()) << "it stays as a solid block";
  const int released = Count("HitSpark");
  block.Hit();
  EXPECT_EQ(Count("HitSpark"), released) << "a fourth strike does nothing";
  EXPECT_EQ(Plays("break"), 0);
}

TEST_F(BlockTest, TheLastStrikeOfADestroyableBlockHidesItAndBreaksLoudlyOnlyWithoutTreasure) {
  // The treasure and the destroy effect use the same template, so the count of 2 HitSpark objects
  // below is one of each.
  Block& quiet = MakeBlock(Block::BlockTyle::Destroyable, 1, {Spark()});
  quiet.Hit();
  EXPECT_FALSE(quiet.gameObject().activeSelf());
  EXPECT_FALSE(quiet.gameObject().IsDestroying()) << "hidden, not destroyed";
  EXPECT_EQ(Plays("break"), 0) << "the treasure's sound only";
  EXPECT_EQ(Plays("spawn"), 1);
  EXPECT_EQ(Count("HitSpark"), 2) << "the treasure and the debris";

  // Stands where the hidden block was. Its treasure list is empty, so the last strike plays the
  // break sound that the first block left out.
  Block& loud = MakeBlock(Block::BlockTyle::Destroyable, 0);
  loud.Hit();
  EXPECT_FALSE(loud.gameObject().activeSelf()) << "maxHit 0 is one strike";
  EXPECT_EQ(Plays("break"), 1);
}

TEST_F(BlockTest, AStrikeKnocksOutEveryEnemyOnTopOnceWithTheBlockAsInstigator) {
  Block& block = MakeBlock(Block::BlockTyle::Rocky, 2);
  engine::GameObject& a = Thing("A", "Enemy", {10, 5.9f}, {0.4f, 0.4f});
  engine::GameObject& b = Thing("B", "Enemy", {10.1f, 6.0f}, {0.4f, 0.4f});
  b.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
  engine::GameObject& far = Thing("Far", "Enemy", {14, 5.9f});
  // The receivers only record what they take and never go away, so a second hit on the same enemy
  // would show as a second entry.
  block.Hit();
  ASSERT_EQ(Hits(a).hits.size(), 1u);
  ASSERT_EQ(Hits(b).hits.size(), 1u) << "two colliders in the circle, one hit";
  EXPECT_TRUE(Hits(far).hits.empty());
  EXPECT_FLOAT_EQ(Hits(a).hits[0].damage, 10000.0f);
  EXPECT_EQ(Hits(a).hits[0].force, (engine::Vec2{0, 7}));
  EXPECT_EQ(Hits(a).hits[0].instigator, &block.gameObject());
  EXPECT_TRUE(log_.Has("A") && log_.Has("B")) << "each hit is named in the log";
}

TEST_F(BlockTest, ARespawnPutsSpentAndHiddenBlocksBack) {
  // With maxHit 1 a single strike spends this block, while the other needs two. After the reset
  // each must have its own full count again, 1 and 2, not a shared default.
  Block& rocky = MakeBlock(Block::BlockTyle::Rocky, 1);
  Block& breakable = MakeBlock(Block::BlockTyle::Destroyable, 2);
  rocky.Hit();
  breakable.Hit();
  breakable.Hit();
  // The reset is called by hand and without a checkpoint, so it must not depend on one. The
  // breakable block is inactive at this point and still has to answer the call.
  rocky.OnPlayerRespawnInThisCheckPoint(nullptr, *player_);
  breakable.OnPlayerRespawnInThisCheckPoint(nullptr, *player_);
  EXPECT_EQ(SpriteOf(rocky), "block_question");
  EXPECT_EQ(rocky.HitsLeft(), 1);
  EXPECT_TRUE(breakable.gameObject().activeSelf());
  EXPECT_EQ(breakable.HitsLeft(), 2);
  EXPECT_FALSE(rocky.gameObject().GetComponent<engine::Animator>()->enabled()) << "a spent block's animation stays off";
}

}  // namespace
}  // namespace game::testing

namespace game::player_test {
namespace {

// Runs the strike through real input and movement instead of calling Hit. The block's lower side
// is at 4.4 - 0.5 = 3.9, and the player has to come to rest first, so that the key press starts a
// jump from the ground.
TEST_F(PlayerScene, JumpingIntoABlockFromBelowStrikesIt) {
  Build({"          ", "          ", "          ", "          ", "##########"}, {3, 1.75f});
  scene_->BeginBatch();
  engine::GameObject& o = scene_->CreateObject("Block");
  o.SetLayer(engine::Layers::NameToLayer("Ground"));
  o.transform().SetPosition({3, 4.4f, 0});  // above the hop of the start, below a full jump
  o.AddComponent<engine::BoxCollider2D>();
  o.AddComponent<engine::SpriteRenderer>().sprite.name = "block_question";
  engine::GameObject& top = scene_->CreateObject("Top", &o);
  auto& block = o.AddComponent<Block>();
  block.maxHit = 3;
  block.spawnPoint = &top;
  block.spriteRenderer = &o;
  scene_->EndBatch();
  ASSERT_TRUE(Settle());
  Press(engine::Key::Space);  // held: a full jump
  StepSeconds(0.5f);
  Release(engine::Key::Space);
  // Leaves time to fall back after the bump. The head may touch the block for more than one frame,
  // but one jump must cost one strike: 3 - 1 = 2.
  StepSeconds(0.5f);
  EXPECT_EQ(block.HitsLeft(), 2);
}

}  // namespace
}  // namespace game::player_test
