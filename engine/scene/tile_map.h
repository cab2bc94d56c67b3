#pragma once
// Level geometry as a compact grid: one character per tile, the top row first. The object's
// position is the bottom-left corner of the grid. Physics turns solid runs into few colliders and
// the renderer draws the tiles; symbols bound to a template place an instance at their tile.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

enum class TileKind {
  Empty,
  Solid,       // full block
  Through,     // one-way platform: a thin solid top, tagged "Through"
  SlopeUp,     // 45 degrees, rising to the right
  SlopeDown,   // 45 degrees, falling to the right
  Ladder,      // trigger area tagged "Ladder"
  Water,       // trigger area tagged "Water"
  Hazard,      // trigger area tagged "Hazard"
  Decoration,  // drawn only
  Template,    // an instance of a template at the tile's centre
};

struct TileType {
  char symbol = ' ';
  TileKind kind = TileKind::Empty;
  std::string tag = "Untagged";
  std::string layer = "Default";
  std::string sprite;        // frame name drawn for the tile ("" = nothing)
  std::string templateName;  // for TileKind::Template
  // The picture mirrored left to right, top to bottom, and across its diagonal (applied first:
  // the three flips a map editor stores with each tile).
  bool flipH = false;
  bool flipV = false;
  bool flipD = false;
};

class TileMap final : public Component {
 public:
  static constexpr std::string_view kTypeName = "TileMap";

  // World units per tile.
  float tileSize = 1.0f;
  // Rows of symbols, top row first.
  std::vector<std::string> rows;
  // Drawn scrolling at this fraction of the camera's motion (1 = with the level, 0 = fixed to the
  // view); the layer lines up with the level when the view's centre is at parallaxOrigin. Only the
  // picture moves: colliders stay where the grid stands.
  Vec2 parallaxFactor{1, 1};
  Vec2 parallaxOrigin;
  // Extra or replaced symbols: "c kind [tag=T] [layer=L] [sprite=S] [template=path] [flip=hvd]".
  std::vector<std::string> legend;

  void Fields(FieldVisitor& v) override;
  bool WantsFrameSteps() const override { return false; }
  void OnCreate() override;

  // Grids larger than this many tiles are refused (a level of 2,000 x 500 tiles still fits).
  static constexpr long kMaxTiles = 1'000'000;

  // Parses the legend; returns "" or the first problem found.
  std::string Parse();
  // Parse, and every name the legend gives (templates, sprites, layers) must exist.
  std::string Validate() override;
  int Width() const { return width_; }
  int Height() const { return static_cast<int>(rows.size()); }
  // The tile at column x, row y counted from the bottom; nullptr outside the grid or for empty tiles.
  const TileType* At(int x, int y) const;
  // World position of a tile's bottom-left corner and of its centre.
  Vec2 TileCorner(int x, int y) const;
  Vec2 TileCenter(int x, int y) const;
  // Grows each time rows or legend are parsed again.
  int Version() const { return version_; }

  // The legend that applies before a map's own entries.
  static const std::vector<TileType>& DefaultLegend();
  // Parses one legend entry; returns "" or what is wrong with it.
  static std::string ParseLegendEntry(std::string_view entry, TileType& out);

 private:
  std::vector<TileType> types_;
  int lookup_[128] = {};  // symbol -> index into types_ + 1, 0 = empty
  int width_ = 0;
  int version_ = 0;
};

}  // namespace engine
