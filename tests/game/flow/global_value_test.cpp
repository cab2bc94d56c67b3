/*
 * Checks the saved-progress accessors against a temporary key-value store: fresh defaults, key
 * names, overwriting, the unlock rule and the wipe. The fixture installs its store as the active
 * one, so a value written through an accessor can be read straight from store_, and the other way
 * round. The sound and music switches and the playing level are static and not reset by the
 * fixture, so the test that changes them puts them back itself.
 */
#include "game/flow/global_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"

namespace game {
namespace {

class GlobalValueTest : public ::testing::Test {
 protected:
  // The store is opened in the initializer list, before the body hands its raw pointer over as the
  // active store.
  GlobalValueTest() : store_(engine::KeyValueStore::OpenTemporary()) { engine::SetActiveStore(store_.get()); }
  // This body runs before store_ is destroyed, so the active pointer is cleared while the store
  // still exists.
  ~GlobalValueTest() override { engine::SetActiveStore(nullptr); }

  std::unique_ptr<engine::KeyValueStore> store_;
};

TEST_F(GlobalValueTest, EmptyStoreReadsAsAFreshInstall) {
  EXPECT_EQ(GlobalValue::SavedLives(), 10);
  EXPECT_EQ(GlobalValue::SavedCoins(), 200);
  EXPECT_EQ(GlobalValue::SavedPoints(), 0);
  EXPECT_EQ(GlobalValue::SavedBullets(), 0);
  EXPECT_EQ(GlobalValue::SavedBomb(), 3);
  EXPECT_EQ(GlobalValue::LevelPass(), 0);
  EXPECT_EQ(GlobalValue::LevelStar("Lv1"), 0);
  EXPECT_FALSE(GlobalValue::isLevelUnlocked("Lv1"));
}

TEST_F(GlobalValueTest, EachAccessorWritesItsOwnKeyUnchanged) {
  struct Case {
    const char* key;
    std::function<void(int)> write;
    std::function<int()> read;
  };
  const Case cases[] = {
      {"Lives", [](int v) { GlobalValue::SavedLives(v); }, [] { return GlobalValue::SavedLives(); }},
      {"Coins", [](int v) { GlobalValue::SavedCoins(v); }, [] { return GlobalValue::SavedCoins(); }},
      {"Points", [](int v) { GlobalValue::SavedPoints(v); }, [] { return GlobalValue::SavedPoints(); }},
      {"Bullet", [](int v) { GlobalValue::SavedBullets(v); }, [] { return GlobalValue::SavedBullets(); }},
      {"Bomb", [](int v) { GlobalValue::SavedBomb(v); }, [] { return GlobalValue::SavedBomb(); }},
      {"LevelReached", [](int v) { GlobalValue::LevelPass(v); }, [] { return GlobalValue::LevelPass(); }},
      {"LevelStarsLv3", [](int v) { GlobalValue::LevelStar("Lv3", v); }, [] { return GlobalValue::LevelStar("Lv3"); }},
  };
  for (const Case& c : cases) {
    // No clamping: a negative number is stored and read back.
    for (int value : {7, -4}) {
      c.write(value);
      // The fallback 12345 differs from both written values, so a missing or differently spelled
      // key fails here.
      EXPECT_EQ(store_->GetInt(c.key, 12345), value) << c.key;
      EXPECT_EQ(c.read(), value) << c.key;
    }
  }
  // Bullets live under the singular key only.
  EXPECT_FALSE(store_->HasKey("Bullets"));
  GlobalValue::UnlockLevel("Lv3");
  EXPECT_EQ(store_->GetInt("UnlockLv3", 0), 1);
}

TEST_F(GlobalValueTest, StarsKeepTheLastRatingNotTheBest) {
  GlobalValue::LevelStar("Lv2", 2);
  EXPECT_EQ(GlobalValue::LevelStar("Lv2"), 2);
  GlobalValue::LevelStar("Lv2", 1);
  EXPECT_EQ(GlobalValue::LevelStar("Lv2"), 1);
  // "Lv20" begins with "Lv2" but has its own entry, so it still reads 0.
  EXPECT_EQ(GlobalValue::LevelStar("Lv20"), 0);
}

TEST_F(GlobalValueTest, OnlyTheValueOneUnlocks) {
  struct Case {
    int stored;
    bool unlocked;
  };
  // 2 and -1 are non-zero yet stay locked, so a plain non-zero test would not satisfy these cases.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    store_->SetInt("UnlockLv4", c.stored);
    EXPECT_EQ(GlobalValue::isLevelUnlocked("Lv4"), c.unlocked) << c.stored;
  }
  // Starting from 2 shows that unlocking overwrites the number with 1; adding one would give 3,
  // which counts as locked.
  store_->SetInt("UnlockLv4", 2);
  GlobalValue::UnlockLevel("Lv4");
  EXPECT_TRUE(GlobalValue::isLevelUnlocked("Lv4"));
}

TEST_F(GlobalValueTest, WipeRestoresEveryDefaultAndLeavesTheRunValues) {
  GlobalValue::isSound = false;
  GlobalValue::isMusic = false;
  GlobalValue::levelPlaying = 4;
  // Each value written here differs from its default, so the reads after the wipe cannot pass on
  // values that were never changed.
  GlobalValue::SavedLives(2);
  GlobalValue::SavedCoins(7);
  GlobalValue::SavedBullets(9);
  GlobalValue::SavedBomb(0);
  GlobalValue::LevelPass(3);
  GlobalValue::LevelStar("Lv1", 3);
  GlobalValue::UnlockLevel("Lv1");

  GlobalValue::DeleteAll();

  EXPECT_EQ(GlobalValue::SavedLives(), 10);
  EXPECT_EQ(GlobalValue::SavedCoins(), 200);
  EXPECT_EQ(GlobalValue::SavedBullets(), 0);
  EXPECT_EQ(GlobalValue::SavedBomb(), 3);
  EXPECT_EQ(GlobalValue::LevelPass(), 0);
  EXPECT_EQ(GlobalValue::LevelStar("Lv1"), 0);
  EXPECT_FALSE(GlobalValue::isLevelUnlocked("Lv1"));
  EXPECT_FALSE(GlobalValue::isSound);
  EXPECT_FALSE(GlobalValue::isMusic);
  EXPECT_EQ(GlobalValue::levelPlaying, 4);
  // These statics outlive the test, so later tests in the same process would otherwise start with
  // sound and music off and level 4.
  GlobalValue::isSound = true;
  GlobalValue::isMusic = true;
  GlobalValue::levelPlaying = 1;
}

}  // namespace
}  // namespace game
