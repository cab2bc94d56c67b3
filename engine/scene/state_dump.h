#pragma once
// The state dump of a scene: every object with its placement and every declared field, as JSON.
// The same scene, seed and input give the same bytes.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;

// {"scene", "frame", "time", "objects": [{"path", "active", "position", "rotation", "scale",
//   "components": {"<Type>": {"<field>": value}}}]} in creation order.
nlohmann::json DumpScene(const Scene& scene);
// Writes DumpScene to path; false (after logging) when the file cannot be written.
bool WriteSceneDump(const Scene& scene, const std::string& path);

}  // namespace engine
