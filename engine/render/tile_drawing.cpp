#include "engine/render/tile_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/tile_map.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

namespace {

bool Covers(const TileType* t) {
  return t != nullptr && (t->kind == TileKind::Solid || t->kind == TileKind::SlopeUp || t->kind == TileKind::SlopeDown);
}

bool Same(const TileType* t, char symbol) { return t != nullptr && t->symbol == symbol; }

}  // namespace

void TileDrawing::Build(const TileMap& map, MapCache& cache) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  const int w = map.Width();
  const int h = map.Height();
  cache.cells.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Cell{});
  cache.version = map.Version();
  std::string name;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const TileType* t = map.At(x, y);
      if (t == nullptr || t->sprite.empty()) continue;
      Cell& cell = cache.cells[static_cast<std::size_t>(y) * w + x];
      std::string base = t->sprite;
      for (int pass = 0; pass < 2; ++pass) {
        if ((cell.frame = atlas.Find(base)) != nullptr) break;
        if ((cell.animation = atlas.FindAnimation(base)) != nullptr) break;
        if (atlas.Find(base + "_fill") != nullptr) {
          name = base;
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
          name = base + (left && !right ? "_left" : (right && !left ? "_right" : "_mid"));
          if ((cell.frame = atlas.Find(name)) != nullptr) break;
        }
        const std::string_view sheet = TileSheetName(base);
        if (sheet == base) break;
        base = std::string(sheet);
      }
      // Logs the unknown name once.
      if (cell.frame == nullptr && cell.animation == nullptr) atlas.Resolve(t->sprite);
    }
  }
}

TileDrawing::MapCache& TileDrawing::CacheFor(const TileMap& map) {
  for (MapCache& c : caches_) {
    if (c.map == &map && c.owner.Get() == &map.gameObject()) {
      if (c.version != map.Version()) Build(map, c);
      return c;
    }
  }
  caches_.push_back(MapCache{&map, map.gameObject().Ref(), -1, {}});
  Build(map, caches_.back());
  return caches_.back();
}

void TileDrawing::Prune() {
  caches_.erase(std::remove_if(caches_.begin(), caches_.end(), [](const MapCache& c) { return !c.owner; }),
                caches_.end());
}

void TileDrawing::Draw(const TileMap& map, const ScreenView& view, double time, DrawList& list) {
  if (map.Width() == 0 || map.Height() == 0 || map.tileSize <= 0.0f) return;
  MapCache& cache = CacheFor(map);
  const Vec2 origin = map.TileCorner(0, 0);
  const float s = map.tileSize;
  // Tiles whose pictures spill over their cell (a wide bush) are caught by one cell of margin.
  const int x0 = std::max(0, static_cast<int>(std::floor((view.rect.min.x - origin.x) / s)) - 1);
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
        k = cell.animation->loop ? k % n : std::min(k, n - 1);
        f = cell.animation->frames[static_cast<std::size_t>(std::max(0LL, k))];
      }
      if (f == nullptr) continue;
      // The frame keeps its own size (in tiles) and sits with its pivot on the same point of the cell.
      const Vec2 size = f->SizeInUnits() * s;
      const Vec2 corner = origin + Vec2{x * s, y * s};
      const Vec2 pivot = corner + Vec2{f->pivotX * s, f->pivotY * s};
      const Vec2 center = pivot + Vec2{(0.5f - f->pivotX) * size.x, (0.5f - f->pivotY) * size.y};
      DrawCommand& c = list.Add();
      c.kind = DrawCommand::Kind::Sprite;
      c.frame = f;
      c.dest = view.CenteredRect(center, size.x, size.y);
    }
  }
}

}  // namespace engine
