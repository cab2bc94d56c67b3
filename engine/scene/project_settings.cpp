#include "engine/scene/project_settings.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/scene/asset_paths.h"

namespace engine {

std::string ProjectSettings::Load(ProjectSettings& out) {
  const std::string path = AssetPaths::Project();
  std::ifstream in(path);
  if (!in) return path + ": cannot read the file";
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) return path + ": not valid JSON";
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
  for (const std::string& scene : s.scenes) {
    if (!AssetPaths::IsValidSceneName(scene)) return path + ": /scenes: '" + scene + "' is not a scene name";
  }
  if (!s.layers.empty()) Layers::Set(s.layers);
  out = std::move(s);
  return "";
}

int ProjectSettings::BuildIndex(const std::string& scene) const {
  auto at = std::find(scenes.begin(), scenes.end(), scene);
  return at == scenes.end() ? -1 : static_cast<int>(at - scenes.begin());
}

}  // namespace engine
