#pragma once
// Maps drawn in the Tiled editor, as read from its files: .tmx (XML) or .tmj (JSON) maps, their
// tilesets (.tsx / .tsj, embedded or external) and object templates (.tx / .tj). Both forms fill
// the same plain description below; tiled_scene.h turns it into a scene.
//
// Every file a map names is looked up next to the file that names it and must lie inside the
// assets folder (after following links). Problems become errors "<file>: <place>: <what>".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::tiled {

// The three flip bits Tiled keeps in the top of a gid.
constexpr std::uint32_t kFlipH = 0x80000000u;
constexpr std::uint32_t kFlipV = 0x40000000u;
constexpr std::uint32_t kFlipD = 0x20000000u;
// Set by hexagonal maps (rotated by 120 degrees); orthogonal maps never use it.
constexpr std::uint32_t kRotateHex = 0x10000000u;
constexpr std::uint32_t kGidMask = 0x0fffffffu;

// A custom property. type is Tiled's: string, int, float, bool, color, file, object or class.
// value holds a string, number or bool (an object id for "object"; members for "class").
struct Property {
  std::string name;
  std::string type = "string";
  std::string propertyType;  // the custom type's name, for class and enum properties
  nlohmann::json value;
};
using Properties = std::vector<Property>;

const Property* FindProperty(const Properties& list, std::string_view name);
// Adds or replaces by name (a map object's properties over its template's).
void MergeProperties(Properties& into, const Properties& over);

struct Tile {
  int id = 0;
  std::string klass;
  Properties properties;
  std::string image;  // image-collection tilesets: the tile's own picture (a path inside assets)
  int imageWidth = 0;
  int imageHeight = 0;
};

struct Tileset {
  int firstGid = 1;
  std::string file;  // where it was read from (the map itself for embedded tilesets)
  std::string name;
  int tileWidth = 0;
  int tileHeight = 0;
  int spacing = 0;
  int margin = 0;
  int columns = 0;
  int tileCount = 0;
  std::string image;  // a path inside assets; empty for an image collection
  int imageWidth = 0;
  int imageHeight = 0;
  std::string objectAlignment;  // where a tile object's point is on its picture ("" = bottom left)
  Properties properties;
  std::vector<Tile> tiles;  // only the tiles that carry data

  const Tile* Find(int id) const;
};

struct Point {
  double x = 0;
  double y = 0;
};

struct Object {
  enum class Shape { Rectangle, Point, Ellipse, Polygon, Polyline, Text, Tile };
  int id = 0;
  std::string name;
  std::string klass;
  Shape shape = Shape::Rectangle;
  double x = 0, y = 0, width = 0, height = 0;
  double rotation = 0;  // degrees, clockwise
  bool visible = true;
  std::uint32_t gid = 0;      // tile objects, with flip bits
  std::vector<Point> points;  // polygons and polylines, relative to x, y
  std::string text;
  std::string textColor;  // "#aarrggbb" or "#rrggbb"
  int textSize = 16;          // pixels
  std::string textAlign;      // "left", "center", "right" (Tiled's halign)
  Properties properties;
  // A tile object's tileset when it came from a template with a tileset of its own.
  const Tileset* templateTileset = nullptr;
};

struct Chunk {
  int x = 0, y = 0, width = 0, height = 0;  // in tiles
  std::vector<std::uint32_t> gids;          // row by row from the top
};

struct Layer {
  enum class Kind { Tiles, Objects, Image, Group };
  Kind kind = Kind::Tiles;
  int id = 0;
  std::string name;
  std::string klass;
  double offsetX = 0, offsetY = 0;
  double opacity = 1;
  double parallaxX = 1, parallaxY = 1;
  bool visible = true;
  std::string tint;  // "" = none
  Properties properties;
  std::vector<Chunk> chunks;    // tile layers: one chunk for a finite map
  std::vector<Object> objects;  // object layers
  std::string image;            // image layers: a path inside assets
  int imageWidth = 0, imageHeight = 0;
  std::vector<Layer> layers;    // group layers
};

struct Map {
  std::string file;
  std::string orientation = "orthogonal";
  bool infinite = false;
  int width = 0, height = 0;  // in tiles
  int tileWidth = 0, tileHeight = 0;
  std::string backgroundColor;
  double parallaxOriginX = 0, parallaxOriginY = 0;  // map pixels
  Properties properties;
  // Tilesets by rising firstGid; kept in a list of their own so objects may point at them.
  std::vector<std::unique_ptr<Tileset>> tilesets;
  // Tilesets that only templates use (their gids are the template's own).
  std::vector<std::unique_ptr<Tileset>> templateTilesets;
  std::vector<Layer> layers;

  // The tileset holding a gid (flip bits ignored), or nullptr.
  const Tileset* TilesetFor(std::uint32_t gid) const;
};

// Reads a map with everything it names. Returns false with errors filled on failure.
bool ReadMap(const std::string& path, Map& out, std::vector<std::string>& errors);

// Resolves name as written in from (relative to its folder) to a real path inside the assets
// folder; "" with why in error when the file is missing or lies outside.
std::string ResolveInAssets(const std::string& from, const std::string& name, std::string& error);
// The path of file relative to the assets folder ("sprites/tiles.png").
std::string AssetRelative(const std::string& file);

// Tile data as Tiled writes it: "csv", or "base64" with "", "zlib", "gzip" or "zstd". count is
// the number of gids expected. Returns "" or what is wrong.
std::string DecodeTileData(const std::string& text, const std::string& encoding, const std::string& compression,
                           std::size_t count, std::vector<std::uint32_t>& out);

}  // namespace engine::tiled
