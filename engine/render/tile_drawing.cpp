/*
 * Turns tile maps into sprite commands in two stages. Build resolves each tile's sprite name to a
 * frame or an animation, works out its flips and stores the result per cell; Draw walks the cells
 * near the view, picks the current animation frame and places the picture. CacheFor joins the two
 * and rebuilds when the map's version differs from the cached one. CanShow tries names against the
 * atlas without a map, and is installed at static initialisation as the check for tile pictures.
 */
#include "engine/render/tile_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/tile_map.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

namespace {

struct Alias {
  std::string_view legend;
  std::string_view sheet;
};
// Names the default tile legend uses for pictures the tiles sheet calls otherwise.
constexpr Alias kAliases[] = {
    {"brick", "block_brick"}, {"stone", "block_stone"}, {"water", "water_body"},
    {"water_top", "water_surface"}, {"lava", "lava_body"}, {"lava_top", "lava_surface"},
};

// A null type doesn't cover, so a tile beside an empty cell shows an edge on that side.
bool Covers(const TileType* t) {
  return t != nullptr && (t->kind == TileKind::Solid || t->kind == TileKind::SlopeUp || t->kind == TileKind::SlopeDown);
}

bool Same(const TileType* t, char symbol) { return t != nullptr && t->symbol == symbol; }

// Scene files check legend pictures by the drawing's own rules.
const bool kTileSpriteCheck = [] {
  // Only the function's address is handed over, and the receiver keeps it in a function-local
  // static, so the order in which source files are initialised doesn't matter.
  SetTileSpriteCheck(&TileDrawing::CanShow);
  return true;
}();

}  // namespace

bool TileDrawing::CanShow(const std::string& name) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  std::string base = name;
  // The first pass tries the name as given, the second its alias: "brick" fails, becomes
  // "block_brick" and is tried again.
  for (int pass = 0; pass < 2; ++pass) {
    if (atlas.Find(base) != nullptr || atlas.FindAnimation(base) != nullptr || atlas.Find(base + "_fill") != nullptr ||
        atlas.Find(base + "_mid") != nullptr) {
      return true;
    }
    auto alias = std::find_if(std::begin(kAliases), std::end(kAliases), [&](const Alias& a) { return a.legend == base; });
    if (alias == std::end(kAliases)) return false;
    base = std::string(alias->sheet);
  }
  return false;
}

// The diagonal flip mirrors the picture across its top-left to bottom-right diagonal: a mirror
// top to bottom and a quarter turn clockwise. The other two flips follow it.
void TileDrawing::SetFlips(const TileType& t, Cell& cell) {
  if (!t.flipD) {
    cell.flipX = t.flipH;
    cell.flipY = t.flipV;
    return;
  }
  // Diagonal alone gives flipY and 90 degrees. Adding the horizontal flip cancels the mirror and
  // leaves a plain 90, adding the vertical one leaves a plain 270, and all three give flipX and
  // 90.
  cell.flipX = t.flipH && t.flipV;
  cell.flipY = !t.flipH && !t.flipV;
  cell.rotation = t.flipV && !t.flipH ? 270.0f : 90.0f;
}

void TileDrawing::Build(const TileMap& map, MapCache& cache) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  const int w = map.Width();
  const int h = map.Height();
  // Cells start with both pointers null, and Draw skips those that stay so.
  cache.cells.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Cell{});
  cache.version = map.Version();
  std::string name;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const TileType* t = map.At(x, y);
      if (t == nullptr || t->sprite.empty()) continue;
      Cell& cell = cache.cells[static_cast<std::size_t>(y) * w + x];
      SetFlips(*t, cell);
      std::string base = t->sprite;
      for (int pass = 0; pass < 2; ++pass) {
        // A miss stores null and lets the next rule try, so after the loop two nulls mean that
        // nothing matched.
        if ((cell.frame = atlas.Find(base)) != nullptr) break;
        if ((cell.animation = atlas.FindAnimation(base)) != nullptr) break;
        if (atlas.Find(base + "_fill") != nullptr) {
          name = base;
          // Rows count from the bottom, so y + 1 is the tile above. The suffixes must be added in
          // this order to match the sheet names: "block_stone" open above and to the right becomes
          // "block_stone_top_right", and closed in on four sides "block_stone_fill".
          if (!Covers(map.At(x, y + 1))) name += "_top";
          if (!Covers(map.At(x - 1, y))) name += "_left";
          if (!Covers(map.At(x + 1, y))) name += "_right";
          if (!Covers(map.At(x, y - 1))) name += "_bottom";
          if (name == base) name += "_fill";
          if ((cell.frame = atlas.Find(name)) != nullptr) break;
        }
        if (atlas.Find(base + "_mid") != nullptr) {
          const bool left = !Same(map.At(x - 1, y), t->symbol);
          const bool right = !Same(map.At(x + 1, y), t->symbol);
          // A tile with both ends open takes the middle picture, just like one with equal
          // neighbours on both sides.
          name = base + (left && !right ? "_left" : (right && !left ? "_right" : "_mid"));
          if ((cell.frame = atlas.Find(name)) != nullptr) break;
        }
        auto alias = std::find_if(std::begin(kAliases), std::end(kAliases),
                                  [&](const Alias& a) { return a.legend == base; });
        if (alias == std::end(kAliases) || alias->sheet == base) break;
        base = std::string(alias->sheet);
      }
      // Logs the unknown name once.
      if (cell.frame == nullptr && cell.animation == nullptr) atlas.Resolve(t->sprite);
    }
  }
}

TileDrawing::MapCache& TileDrawing::CacheFor(const TileMap& map) {
  for (MapCache& c : caches_) {
    // A new map may be placed at the address of a deleted one, so the pointer alone doesn't
    // identify it; the owner must match too.
    if (c.map == &map && c.owner.Get() == &map.gameObject()) {
      if (c.version != map.Version()) Build(map, c);
      return c;
    }
  }
  caches_.push_back(MapCache{&map, map.gameObject().Ref(), -1, {}});
  Build(map, caches_.back());
  // This refers into the vector, so a later push_back or Prune can invalidate it. Draw uses it
  // within a single call.
  return caches_.back();
}

void TileDrawing::Prune() {
  caches_.erase(std::remove_if(caches_.begin(), caches_.end(), [](const MapCache& c) { return !c.owner; }),
                caches_.end());
}

void TileDrawing::Draw(const TileMap& map, const ScreenView& view, double time, DrawList& list) {
  if (map.Width() == 0 || map.Height() == 0 || map.tileSize <= 0.0f) return;
  MapCache& cache = CacheFor(map);
  const Vec2 viewCenter = (view.rect.min + view.rect.max) * 0.5f;
  // A factor of 1 gives no shift, so the map scrolls with the world; 0 moves it along with the
  // view, so it stands still on screen. With 0.5 and the view 10 units from the parallax origin,
  // the map shifts by 5.
  const Vec2 shift{(1.0f - map.parallaxFactor.x) * (viewCenter.x - map.parallaxOrigin.x),
                   (1.0f - map.parallaxFactor.y) * (viewCenter.y - map.parallaxOrigin.y)};
  const Vec2 origin = map.TileCorner(0, 0) + shift;
  const float s = map.tileSize;
  // Tiles whose pictures spill over their cell (a wide bush) are caught by one cell of margin.
  const int x0 = std::max(0, static_cast<int>(std::floor((view.rect.min.x - origin.x) / s)) - 1);
  // With tiles of size 1 and the origin at 0, a view from 3.5 to 8.2 gives rows 2 to 9 before
  // clamping. A view wholly off the map leaves the first index above the last, and the loops don't
  // run.
  const int y0 = std::max(0, static_cast<int>(std::floor((view.rect.min.y - origin.y) / s)) - 1);
  const int x1 = std::min(map.Width() - 1, static_cast<int>(std::floor((view.rect.max.x - origin.x) / s)) + 1);
  const int y1 = std::min(map.Height() - 1, static_cast<int>(std::floor((view.rect.max.y - origin.y) / s)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Cell& cell = cache.cells[static_cast<std::size_t>(y) * map.Width() + x];
      const SpriteFrame* f = cell.frame;
      if (cell.animation != nullptr) {
        const auto n = static_cast<long long>(cell.animation->frames.size());
        long long k = static_cast<long long>(std::floor(time * cell.animation->fps));
        // At 8 frames a second, 1.25 seconds gives k = 10; with 4 frames a loop shows frame 2, and
        // a single run stays on frame 3. The max below holds negative times at frame 0.
        k = cell.animation->loop ? k % n : std::min(k, n - 1);
        f = cell.animation->frames[static_cast<std::size_t>(std::max(0LL, k))];
      }
      if (f == nullptr) continue;
      // The frame keeps its own size (in tiles) and sits with its pivot on the same point of the cell.
      const Vec2 size = f->SizeInUnits() * s;
      const Vec2 corner = origin + Vec2{x * s, y * s};
      const Vec2 pivot = corner + Vec2{f->pivotX * s, f->pivotY * s};
      // The centre lies (0.5 - pivot) of the picture's size away from the pivot. A picture two
      // tiles high with pivotY 0 stands on the cell's bottom edge, its centre one tile up.
      const Vec2 center = pivot + Vec2{(0.5f - f->pivotX) * size.x, (0.5f - f->pivotY) * size.y};
      DrawCommand& c = list.Add();
      c.kind = DrawCommand::Kind::Sprite;
      c.frame = f;
      c.dest = view.CenteredRect(center, size.x, size.y);
      c.flipX = cell.flipX;
      c.flipY = cell.flipY;
      c.rotation = cell.rotation;
    }
  }
}

}  // namespace engine
