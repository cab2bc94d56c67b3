#pragma once
// Draws the tiles of tile maps. Each tile type names a sprite; the frame shown for a tile is
// worked out once per map (again when the map changes) from the sheets' names:
//   1. a frame of that name;
//   2. an animation a sheet declares under that name (cycled in scaled game time);
//   3. an edge family "<name>_fill", "<name>_top", "<name>_top_left" ... picked by which sides
//      have no solid or slope neighbour (sides in the order top, left, right, bottom);
//   4. a run family "<name>_left", "<name>_mid", "<name>_right" picked by same-symbol neighbours;
//   5. a short list of legend aliases ("brick" -> "block_brick", "water" -> "water_body" ...).
// A tile whose name resolves to nothing is logged once and left empty.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/screen_view.h"

namespace engine {

class TileMap;
struct TileType;
struct SheetAnimation;
struct SpriteFrame;

class TileDrawing final {
 public:
  // Adds the tiles of map inside the view; time (seconds) drives animated tiles.
  void Draw(const TileMap& map, const ScreenView& view, double time, DrawList& list);
  // Forgets maps whose objects are gone.
  void Prune();
  // Whether a tile naming this picture shows something (by the rules above).
  static bool CanShow(const std::string& name);

 private:
  struct Cell {
    const SpriteFrame* frame = nullptr;
    const SheetAnimation* animation = nullptr;
    bool flipX = false;
    bool flipY = false;
    float rotation = 0.0f;  // clockwise on screen
  };
  struct MapCache {
    const TileMap* map = nullptr;
    ObjectRef owner;
    int version = -1;
    std::vector<Cell> cells;  // row-major from the bottom row
  };
  MapCache& CacheFor(const TileMap& map);
  static void Build(const TileMap& map, MapCache& cache);
  static void SetFlips(const TileType& t, Cell& cell);

  std::vector<MapCache> caches_;
};

}  // namespace engine
