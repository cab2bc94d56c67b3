/*
 * Turns a scene into one JSON document and can write it to a file. The walk goes through objects,
 * then their components, and collects declared fields with a JsonFieldWriter that fills the JSON
 * object it was given.
 */
#include "engine/scene/state_dump.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/json_fields.h"

namespace engine {

using nlohmann::json;

json DumpScene(const Scene& scene) {
  json objects = json::array();
  for (const auto& o : scene.Objects()) {
    if (o->IsDestroying()) continue;
    const Transform& t = o->transform();
    const Vec3 p = t.Position();
    const Vec3 s = t.LocalScale();
    json components = json::object();
    for (const auto& c : o->Components()) {
      // A second component of one type is listed as "Type#2".
      std::string key(c->TypeName());
      // A third component of the same type finds "Type" and "Type#2" taken and becomes "Type#3".
      for (int n = 2; components.contains(key); ++n) key = std::string(c->TypeName()) + "#" + std::to_string(n);
      json fields = json::object();
      JsonFieldWriter writer(fields);
      c->Fields(writer);
      // Written after Fields, so this value wins if a component declares a field of the same name.
      fields["enabled"] = c->enabled();
      components[key] = std::move(fields);
    }
    objects.push_back({{"path", o->Path()},
                       {"active", o->activeSelf()},
                       {"position", {p.x, p.y, p.z}},
                       {"rotation", t.Rotation()},
                       {"scale", {s.x, s.y, s.z}},
                       {"components", std::move(components)}});
  }
  return {{"scene", scene.name()},
          {"frame", scene.time().frame},
          {"time", scene.time().time},
          {"objects", std::move(objects)}};
}

bool WriteSceneDump(const Scene& scene, const std::string& path) {
  // Binary mode keeps '\n' as one byte on Windows too, so dumps compare equal across platforms.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    LogError("cannot write the state dump to '" + path + "'");
    return false;
  }
  out << DumpScene(scene).dump(1) << '\n';
  return static_cast<bool>(out);
}

}  // namespace engine
