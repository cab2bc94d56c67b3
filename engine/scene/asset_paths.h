#pragma once
// Where the game's data lives, and the rule for names that point into it.

#include <string>
#include <string_view>

namespace engine {

class AssetPaths final {
 public:
  // The assets folder (the one holding scenes/, templates/, sprites/...).
  static const std::string& Root();
  static void SetRoot(std::string root);

  // Scene names are letters, digits and '_' only.
  static bool IsValidSceneName(std::string_view name);
  // Asset names are path segments of letters, digits, '_' and '-' joined by '/': never "..",
  // never absolute, so a name in data can only reach files inside the assets folder.
  static bool IsValidAssetName(std::string_view name);

  static std::string Scene(std::string_view name) { return Root() + "/scenes/" + std::string(name) + ".json"; }
  // The file a scene name finds: <name>.json, else a map drawn in Tiled (<name>.tmx, <name>.tmj);
  // the .json path when none exists.
  static std::string SceneFile(std::string_view name);
  static std::string Template(std::string_view name) { return Root() + "/templates/" + std::string(name) + ".json"; }
  static std::string Sound(std::string_view name) { return Root() + "/sounds/" + std::string(name) + ".wav"; }
  static std::string Animation(std::string_view name) { return Root() + "/animations/" + std::string(name) + ".json"; }
  static std::string Project() { return Root() + "/project.json"; }
  // True for a regular file whose real path lies inside the assets folder.
  static bool Exists(const std::string& path);
  // False when path exists but, with symbolic links followed, lies outside the assets folder.
  static bool IsInsideRoot(const std::string& path);
};

}  // namespace engine
