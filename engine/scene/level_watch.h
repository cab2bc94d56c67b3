#pragma once
// --watch: reloads the running level soon after one of its files is saved, so a designer sees
// each edit at once. The player is put back where it stood (position and facing). Files are
// looked at every few frames by their change time and size: every scene, template, tileset and
// sheet under the assets folder counts, since a map may use any of them.

#include <cstdint>

#include "engine/scene/scene_manager.h"

namespace engine {

class LevelWatch final {
 public:
  // How often the files are looked at: 15 frames, a quarter second at 60 steps a second.
  static constexpr int kFramesBetweenLooks = 15;

  explicit LevelWatch(SceneManager& manager);
  // Call once per frame; returns true when it reloaded the level in this call.
  bool Step();
  // A fingerprint of the watched files as they are now.
  static std::uint64_t Fingerprint();

 private:
  void Reload();

  SceneManager& manager_;
  std::uint64_t fingerprint_ = 0;
  int frames_ = 0;
};

}  // namespace engine
