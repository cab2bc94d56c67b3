/*
 * Reads the project file into a local ProjectSettings, checks it step by step and returns the
 * first problem as text. Only when every check has passed are the layer names applied and the
 * caller's settings replaced, so a failed load changes neither.
 */
#include "engine/scene/project_settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/json_file.h"

namespace engine {

std::string ProjectSettings::Load(ProjectSettings& out) {
  const std::string path = AssetPaths::Project();
  const ParsedFile file = ReadJsonFile(path);
  if (!file.ok) return file.error;
  const nlohmann::json& doc = file.document;
  if (!doc.is_object()) return path + ": expected an object with \"layers\" and \"scenes\"";
  // A missing key is no error and leaves the list empty. The contains test must come first,
  // because operator[] on a const document needs the key to exist.
  auto strings = [&](const char* key, std::vector<std::string>& list) -> std::string {
    if (!doc.contains(key)) return "";
    const auto& j = doc[key];
    if (!j.is_array() || !std::all_of(j.begin(), j.end(), [](const auto& e) { return e.is_string(); })) {
      return path + ": /" + key + ": expected a list of names";
    }
    list = j.get<std::vector<std::string>>();
    return "";
  };
  ProjectSettings s;
  if (auto e = strings("layers", s.layers); !e.empty()) return e;
  if (auto e = strings("scenes", s.scenes); !e.empty()) return e;
  if (s.layers.size() > 32) return path + ": /layers: at most 32 layers";
  for (std::size_t i = 0; i < s.layers.size(); ++i) {
    if (s.layers[i].empty()) return path + ": /layers/" + std::to_string(i) + ": a layer needs a name";
    // Searches only the names before this one, so in ["a", "b", "a"] the error points at
    // /layers/2.
    if (std::find(s.layers.begin(), s.layers.begin() + static_cast<long>(i), s.layers[i]) != s.layers.begin() + static_cast<long>(i)) {
      return path + ": /layers/" + std::to_string(i) + ": " + Quoted(s.layers[i]) + " is named twice";
    }
  }
  for (const std::string& scene : s.scenes) {
    if (!AssetPaths::IsValidSceneName(scene)) return path + ": /scenes: " + Quoted(scene) + " is not a scene name";
  }
  // An empty or missing list leaves the layers already in force.
  if (!s.layers.empty()) Layers::Set(s.layers);
  out = std::move(s);
  return "";
}

int ProjectSettings::BuildIndex(const std::string& scene) const {
  // With scenes ["menu", "cave"], "cave" gives 1.
  auto at = std::find(scenes.begin(), scenes.end(), scene);
  return at == scenes.end() ? -1 : static_cast<int>(at - scenes.begin());
}

}  // namespace engine
