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
  // Bounds on what one load may build; each is a load error when data goes past it.
  static constexpr int kMaxObjectDepth = 64;         // children and templates, one inside the other
  static constexpr int kMaxTemplateDepth = 16;       // templates inside templates, tile legends too
  static constexpr int kMaxObjectsPerLoad = 50'000;  // a scene, or one instance, with all it places
  static constexpr double kMaxCoordinate = 1e6;      // positions and rotations (degrees)
  static constexpr double kMaxScale = 1e4;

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
  // Held while a component places template instances as it is created (a tile map's legend):
  // what those instances place in turn counts as nested inside this load, for the depth and the
  // object bounds. Allowed() is false past the depth bound (said once per load in the log).
  class Placing final {
   public:
    explicit Placing(std::string_view who);
    ~Placing();
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;
    bool Allowed() const { return allowed_; }

   private:
    bool allowed_ = true;
  };

  // Installs InstantiateTemplate as the scene's template factory.
  static void Install(Scene& scene);
  // Forgets cached template files (after assets change on disk).
  static void ClearCache();
};

}  // namespace engine
