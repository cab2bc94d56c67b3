#pragma once
// Clock of a running game: scaled frame time for game logic, unscaled time for screens.

#include <cstdint>

namespace engine {

struct GameTime {
  // Scaled seconds of the current frame (0 while the time scale is 0).
  float dt = 0.0f;
  // Unscaled seconds of the current frame.
  float unscaledDt = 0.0f;
  // Running scaled game time in seconds since the scene started.
  double time = 0.0;
  // Running unscaled time in seconds since the scene started.
  double unscaledTime = 0.0;
  // Global multiplier on dt; 0 freezes motion, routines and rate gates.
  float timeScale = 1.0f;
  // Frames stepped since the scene started.
  std::uint64_t frame = 0;

  // Advances the clock by one frame of unscaled seconds.
  void Advance(float unscaledSeconds) {
    unscaledDt = unscaledSeconds;
    dt = unscaledSeconds * timeScale;
    time += dt;
    unscaledTime += unscaledSeconds;
    ++frame;
  }
};

}  // namespace engine
