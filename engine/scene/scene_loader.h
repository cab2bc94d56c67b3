#pragma once
// Builds scenes and template instances from their JSON files (format: docs/scene-format.md).
// Bad data never crashes: every problem becomes an error naming the file and the JSON path.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"

namespace engine {

struct LoadResult {
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
  // Every error on its own line.
  std::string Message() const;
};

class SceneLoader final {
 public:
  // Fills an empty scene from assets/scenes/<name>.json. On failure the scene is left half-built
  // and must be thrown away.
  static LoadResult LoadScene(Scene& scene, std::string_view name);
  // Fills an empty scene from a parsed document; file names the source in messages.
  static LoadResult LoadSceneJson(Scene& scene, const nlohmann::json& document, const std::string& file);
  // Builds an instance of a template under parent (creation steps follow the scene's batch rule).
  // Returns the root, or nullptr after logging the errors.
  static GameObject* InstantiateTemplate(Scene& scene, const TemplateRef& templ, GameObject* parent);
  // Loads a template into a scratch scene to check it; for tests over all assets.
  static LoadResult CheckTemplate(std::string_view name);
  // Installs InstantiateTemplate as the scene's template factory.
  static void Install(Scene& scene);
  // Forgets cached template files (after assets change on disk).
  static void ClearCache();
};

}  // namespace engine
