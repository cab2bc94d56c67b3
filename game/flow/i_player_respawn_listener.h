#pragma once
// Level objects that put themselves back when the player respawns at a checkpoint.

namespace game {

class CheckPoint;
class Player;

class IPlayerRespawnListener {
 public:
  virtual ~IPlayerRespawnListener() = default;
  // The player respawned at checkpoint (nullptr: at the level's start position).
  virtual void OnPlayerRespawnInThisCheckPoint(CheckPoint* checkpoint, Player& player) = 0;
};

}  // namespace game
