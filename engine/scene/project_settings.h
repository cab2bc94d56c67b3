#pragma once
// The project settings file (assets/project.json): the collision layer names and the ordered
// scene list (build positions; the first scene starts the game).

#include <string>
#include <vector>

namespace engine {

struct ProjectSettings {
  std::vector<std::string> layers;
  std::vector<std::string> scenes;

  // Reads assets/project.json and applies the layer names; "" or the reason it failed (then the
  // built-in layers and an empty scene list stand).
  static std::string Load(ProjectSettings& out);
  // The build position of a scene, or -1.
  int BuildIndex(const std::string& scene) const;
};

}  // namespace engine
