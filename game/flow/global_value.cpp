/*
 * Maps each stored value of the player's progress to a key in the active store. Getters and
 * setters pass through Get and Set, which ask for the active store on every call, so no stored
 * value is cached here.
 */
#include "game/flow/global_value.h"

#include "engine/store/active_store.h"
#include "engine/store/key_value_store.h"

namespace game {

namespace {

int Get(std::string_view key, int absent) { return engine::ActiveStore().GetInt(key, absent); }
void Set(std::string_view key, int value) { engine::ActiveStore().SetInt(key, value); }

// The per-level keys are the prefix and the scene name run together ("LevelStarsLv3").
std::string LevelKey(std::string_view prefix, std::string_view level) {
  std::string key(prefix);
  key += level;
  return key;
}

}  // namespace

int GlobalValue::SavedLives() { return Get(Lives, 10); }
void GlobalValue::SavedLives(int value) { Set(Lives, value); }
int GlobalValue::SavedCoins() { return Get("Coins", 200); }
void GlobalValue::SavedCoins(int value) { Set("Coins", value); }
int GlobalValue::SavedPoints() { return Get("Points", 0); }
void GlobalValue::SavedPoints(int value) { Set("Points", value); }
// The default of 0 is not what a level starts with: GameManager raises it to its own minimum.
int GlobalValue::SavedBullets() { return Get("Bullet", 0); }
void GlobalValue::SavedBullets(int value) { Set("Bullet", value); }
int GlobalValue::SavedBomb() { return Get("Bomb", 3); }
void GlobalValue::SavedBomb(int value) { Set("Bomb", value); }
int GlobalValue::LevelPass() { return Get("LevelReached", 0); }
void GlobalValue::LevelPass(int value) { Set("LevelReached", value); }

// Stars and unlock marks of one level differ only by prefix: "Lv3" gives "LevelStarsLv3" and
// "UnlockLv3".
void GlobalValue::LevelStar(std::string_view level, int stars) { Set(LevelKey("LevelStars", level), stars); }
int GlobalValue::LevelStar(std::string_view level) { return Get(LevelKey("LevelStars", level), 0); }
void GlobalValue::UnlockLevel(std::string_view level) { Set(LevelKey("Unlock", level), 1); }
// An absent key reads 0, so a level counts as locked until UnlockLevel stores 1.
bool GlobalValue::isLevelUnlocked(std::string_view level) { return Get(LevelKey("Unlock", level), 0) == 1; }

void GlobalValue::DeleteAll() { engine::ActiveStore().DeleteAll(); }

}  // namespace game
