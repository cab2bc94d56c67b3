#pragma once
// Turns a Tiled map into the scene document the JSON loader reads (docs/scene-format.md), so a
// map plays exactly like the same level written by hand. docs/tiled.md tells designers the rules:
//
//  - one world unit is `pixelsPerUnit` map pixels: the map's property, else the first tileset's,
//    else the map's tile width (one tile = one unit); the map's bottom edge is y = 0;
//  - each tile layer becomes an object with a TileMap; a tile's collision kind comes from its class
//    (solid, through, slope_up, slope_down, ladder, water, hazard, decoration), else its `kind`
//    property, else its layer's class or `kind`, else solid; `tag`, `layer`, `sprite` and
//    `template` properties refine it;
//  - each object becomes a scene object: a class naming a template builds it from that template,
//    a class naming a component type adds that component; properties "Type.field" set fields,
//    object properties become references, rectangles become areas (a BoxCollider2D of their size),
//    polylines become waypoints, tile objects become sprites;
//  - a map without a camera gets one showing its top-left corner.
// What the game does not know becomes a warning; bad values become errors of the JSON loader,
// translated back to "<map>: layer 'L', object 7, property 'Coin.coinToAdd': ...".

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/tiled_map.h"

namespace engine::tiled {

struct SceneDocument {
  nlohmann::json document = nlohmann::json::object();
  std::vector<std::string> warnings;
  // Where each top-level object of the document came from, for error messages.
  struct Origin {
    std::string place;                        // "layer 'Items', object 12"
    std::vector<std::string> componentTypes;  // the type of each component entry
  };
  std::vector<Origin> origins;
  std::string file;  // the map, as messages name it
};

// Builds the document; returns the errors (empty when it may be loaded).
std::vector<std::string> BuildSceneDocument(const Map& map, SceneDocument& out);
// Rewrites a loader error about the document into the map's own terms.
std::string TranslateError(const SceneDocument& doc, const std::string& error);

// Forgets the sheets and templates read for maps (after files change on disk).
void ClearCaches();
// Whether path names a map (.tmx or .tmj).
bool IsMapFile(const std::string& path);
// Reads the map at path and fills the empty scene from it (warnings go to the log).
LoadResult LoadTiledScene(Scene& scene, const std::string& path);

}  // namespace engine::tiled
