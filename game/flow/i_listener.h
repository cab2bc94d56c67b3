#pragma once
// Hears the changes of the level run's state, in this order of the interface.

namespace game {

class IListener {
 public:
  virtual ~IListener() = default;
  virtual void IPlay() = 0;
  virtual void ISuccess() = 0;
  virtual void IPause() = 0;
  virtual void IUnPause() = 0;
  virtual void IGameOver() = 0;
  virtual void IOnRespawn() = 0;
};

}  // namespace game
