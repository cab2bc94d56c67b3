#pragma once
// What the tiles of a map stand for in the game: collision kind, tag and layer, the sheet frame
// that shows the picture, and its flips (the rules are in tiled_scene.h and docs/tiled.md). Used
// by the map converter for tile layers, tile objects and image layers.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/tiled_map.h"

namespace engine::tiled {

struct FrameInfo {
  std::string name;
  double w = 0, h = 0, pivotX = 0.5, pivotY = 0.5, pixelsPerUnit = 100;
};

// What a tile layer's tile or a tile object stands for.
struct TileInfo {
  std::string kind = "solid";
  std::string tag, layer, sprite, templateName;
  FrameInfo frame;
  bool flipH = false, flipV = false, flipD = false;
  // Where a tile object's point is on its picture, in fractions from the top left (the
  // tileset's object alignment; bottom left unless it says otherwise).
  double alignX = 0, alignY = 1;
};

// Tiled writes colours "#aarrggbb" or "#rrggbb"; scene files "#rrggbbaa" (SceneColor gives ""
// for anything else). HexColor reads a scene colour into 0..1 parts.
std::string SceneColor(const std::string& tiled);
bool HexColor(const std::string& scene, double rgba[4]);

class TileResolver final {
 public:
  // Problems are added to errors and warnings as "<file>: <place>: <what>".
  TileResolver(const Map& map, std::string file, std::vector<std::string>& errors, std::vector<std::string>& warnings)
      : map_(map), file_(std::move(file)), errors_(errors), warnings_(warnings) {}

  // Resolves a gid with its flip bits, of the map's tilesets or of own (a template's tileset);
  // false after an error.
  bool Resolve(std::uint32_t gid, const Tileset* own, const std::string& place, const std::string& layerKind, TileInfo& out);
  // The sheet frame showing a tile's picture (its name is "" when no frame does).
  FrameInfo FrameOf(const Tileset& ts, int local, const Tile* tile);
  // The tile grid's legend entry for a tile; drawn = false leaves its picture out.
  static std::string LegendEntry(char symbol, const TileInfo& t, bool drawn);

 private:
  std::string FlippedSlope(const TileInfo& t, const std::string& place);
  void Error(const std::string& place, const std::string& what);
  void Warn(const std::string& place, const std::string& what);

  const Map& map_;
  std::string file_;
  std::vector<std::string>& errors_;
  std::vector<std::string>& warnings_;
  std::set<std::string> warnedTiles_;  // tiles already warned of
};

// Forgets the sprite sheets read for tiles (after files change on disk).
void ClearSheets();

}  // namespace engine::tiled
