#pragma once
// The player's progress as the game stores it, and the few values that live for the whole app run.
// Every stored value is a 32-bit integer in the active progress store; no other class spells a key.

#include <string>
#include <string_view>

namespace game {

class GlobalValue final {
 public:
  GlobalValue() = delete;

  // Number of the level being played: the level asked for becomes it once that level's scene has
  // loaded (its game manager takes it over), so a scene that fails to load changes nothing.
  static inline int levelPlaying = 1;
  // Number of the level a menu asked for (the level buttons, the next-level action).
  static inline int levelChosen = 1;
  // Sound-effects and music switches of this app run (not stored: every launch starts with both on).
  static inline bool isSound = true;
  static inline bool isMusic = true;
  // The key the lives are stored under.
  static inline std::string Lives = "Lives";

  // Lives left (absent: 10).
  static int SavedLives();
  static void SavedLives(int value);
  // Coins owned (absent: 200).
  static int SavedCoins();
  static void SavedCoins(int value);
  // Points (absent: 0).
  static int SavedPoints();
  static void SavedPoints(int value);
  // Bullets owned, under "Bullet" (absent: 0).
  static int SavedBullets();
  static void SavedBullets(int value);
  // Grenades owned (absent: 3).
  static int SavedBomb();
  static void SavedBomb(int value);
  // Highest level number passed; 0 = none.
  static int LevelPass();
  static void LevelPass(int value);

  // Stores the stars of a level (by its scene name, "Lv3"), replacing the earlier rating.
  static void LevelStar(std::string_view level, int stars);
  // The stars of a level, 0 when it was never finished.
  static int LevelStar(std::string_view level);
  // Marks a level unlocked.
  static void UnlockLevel(std::string_view level);
  // True only when the level's unlock value is exactly 1.
  static bool isLevelUnlocked(std::string_view level);

  // Deletes every stored key; the values of the app run stay as they are.
  static void DeleteAll();
};

}  // namespace game
