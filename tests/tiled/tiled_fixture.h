#pragma once
// A scratch assets folder for small Tiled maps: a 4-frame tile sheet (32 px tiles, no margin), a
// tileset of it, and helpers that write a map and load it or build its scene document.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/tiled_scene.h"
#include "tests/support/temp_dir.h"

namespace tiled_testing {

// Tile ids of the sheet: 0 ground (solid), 1 slope (slope_up), 2 plank (through), 3 flower (no class).
inline const char* kSheet = R"({ "image": "tiles.png", "pixelsPerUnit": 32, "frames": {
  "ground": { "x": 0, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5 },
  "slope": { "x": 32, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5 },
  "plank": { "x": 64, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5 },
  "flower": { "x": 96, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.0 } } })";

inline const char* kTileset = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset name="tiles" tilewidth="32" tileheight="32" tilecount="4" columns="4">
 <image source="../sprites/tiles.png" width="128" height="32"/>
 <tile id="0" type="solid"/>
 <tile id="1" type="slope_up"/>
 <tile id="2" type="through"/>
</tileset>
)";

class TiledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = engine::AssetPaths::Root();
    root_ = dir_.path() + "/assets";
    dir_.Write("assets/sprites/tiles.json", kSheet);
    dir_.Write("assets/sprites/tiles.png", "not read by the map reader");
    dir_.Write("assets/tilesets/tiles.tsx", kTileset);
    dir_.Write("assets/templates/items/Box.json",
               R"({ "object": { "name": "Box", "layer": "Trigger", "transform": { "position": [0, 0, 2] },
                    "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [1, 1] } ] } })");
    engine::AssetPaths::SetRoot(root_);
    engine::SceneLoader::ClearCache();
  }
  void TearDown() override {
    engine::AssetPaths::SetRoot(oldRoot_);
    engine::SceneLoader::ClearCache();
  }

  // Writes assets/scenes/<name> and returns its path.
  std::string WriteMap(const std::string& name, const std::string& text) { return dir_.Write("assets/scenes/" + name, text); }
  void Write(const std::string& relative, const std::string& text) { dir_.Write(relative, text); }

  // Reads and converts a map; errors of both steps land in errors.
  engine::tiled::SceneDocument Build(const std::string& path, std::vector<std::string>& errors) {
    engine::tiled::Map map;
    engine::tiled::SceneDocument doc;
    if (!engine::tiled::ReadMap(path, map, errors)) return doc;
    errors = engine::tiled::BuildSceneDocument(map, doc);
    return doc;
  }

  // The document's object of that name (null when there is none).
  static nlohmann::json ObjectNamed(const engine::tiled::SceneDocument& doc, const std::string& name) {
    for (const nlohmann::json& o : doc.document["objects"]) {
      if (o.value("name", "") == name) return o;
    }
    return nullptr;
  }
  static nlohmann::json ComponentOf(const nlohmann::json& object, const std::string& type) {
    if (!object.is_object() || !object.contains("components")) return nullptr;
    for (const nlohmann::json& c : object["components"]) {
      if (c["type"] == type) return c;
    }
    return nullptr;
  }

  testing_support::TempDir dir_;
  std::string root_;
  std::string oldRoot_;
};

// A 32-pixel orthogonal map of w x h tiles around layers (and maybe tilesets) given as XML.
inline std::string Tmx(int w, int h, const std::string& body, const std::string& tilesets =
                                                                   R"(<tileset firstgid="1" source="../tilesets/tiles.tsx"/>)",
                       const std::string& extra = "") {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width=")" + std::to_string(w) + R"(" height=")" + std::to_string(h) +
         R"(" tilewidth="32" tileheight="32" )" + extra + ">\n" + tilesets + "\n" + body + "\n</map>\n";
}

}  // namespace tiled_testing
