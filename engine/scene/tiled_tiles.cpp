/*
 * Turns a tile number (gid) from a Tiled map into the facts a scene needs about that tile: kind,
 * tag, layer, flips, alignment and sprite frame. Resolve does the main work: it finds the tileset,
 * reads the tile's properties, asks FrameOf for the matching frame and finally lets FlippedSlope
 * settle the kind of a slope. LegendEntry then writes a resolved tile as one line of text. Frames
 * come from JSON sheets in a cache shared by the whole process, which stays filled until
 * ClearSheets, while errors and warnings gather in each resolver.
 */
#include "engine/scene/tiled_tiles.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace engine::tiled {

using nlohmann::json;

namespace {

// Error drops messages past this count, so a badly broken map does not flood the report; warnings
// have no such limit.
constexpr std::size_t kMaxErrors = 30;

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 can be when char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One sprite sheet's frames by their rectangle, for pictures picked in a tileset.
struct Sheet {
  double pixelsPerUnit = 100;
  // Filled together with frames, so a name found here has an entry there.
  std::map<std::array<int, 4>, std::string> byRect;
  std::map<std::string, std::array<double, 6>> frames;  // x, y, w, h, pivotX, pivotY
};

// Sheets by picture, read once per file.
std::map<std::string, Sheet>& Sheets() {
  static std::map<std::string, Sheet> sheets;
  return sheets;
}

// The returned reference survives later insertions, since a std::map does not move its elements,
// but ClearSheets invalidates it.
const Sheet& SheetFor(const std::string& image) {
  auto& sheets = Sheets();
  auto at = sheets.find(image);
  if (at != sheets.end()) return at->second;
  // The entry is made before any reading, so a missing or malformed sheet is remembered as an
  // empty one and not tried again until ClearSheets.
  Sheet& sheet = sheets[image];
  // The sheet of a picture is the JSON file of the same name beside it (see docs/sprites.md).
  const auto slash = image.rfind('/');
  const auto dot = image.rfind('.');
  // For "art/tiles.png" the slash is at 3 and the dot at 9, so 5 characters from index 4 give
  // "tiles". A dot before the last slash belongs to a folder and cuts nothing off.
  const std::string stem = image.substr(slash + 1, dot == std::string::npos || dot < slash ? std::string::npos : dot - slash - 1);
  std::string why;
  const std::string path = ResolveInAssets(image, stem + ".json", why);
  if (path.empty()) return sheet;
  std::ifstream in(path);
  if (!in) return sheet;
  // With exceptions turned off, bad JSON gives a discarded value, which the is_object test below
  // turns away.
  const json doc = json::parse(in, nullptr, false);
  if (!doc.is_object() || !doc.contains("frames") || !doc["frames"].is_object()) return sheet;
  if (doc.contains("pixelsPerUnit") && doc["pixelsPerUnit"].is_number()) sheet.pixelsPerUnit = doc["pixelsPerUnit"].get<double>();
  for (auto it = doc["frames"].begin(); it != doc["frames"].end(); ++it) {
    const json& f = it.value();
    if (!f.is_object()) continue;
    // Bad numbers are the sheet's own problem (the atlas reports them); here they only match nothing.
    const auto num = [&](const char* k, double d) {
      // The clamp keeps values within int range, because casting a larger double to int is
      // undefined.
      return f.contains(k) && f[k].is_number() ? std::clamp(f[k].get<double>(), -1e9, 1e9) : d;
    };
    const std::array<int, 4> rect{static_cast<int>(num("x", 0)), static_cast<int>(num("y", 0)),
                                  static_cast<int>(num("w", 0)), static_cast<int>(num("h", 0))};
    // emplace keeps the first entry, so when two frames share a rectangle the name that comes
    // first in key order wins.
    sheet.byRect.emplace(rect, it.key());
    sheet.frames[it.key()] = {num("x", 0), num("y", 0), num("w", 0), num("h", 0), num("pivotX", 0.5), num("pivotY", 0.5)};
  }
  return sheet;
}

}  // namespace

// "#aarrggbb" or "#rrggbb" (Tiled) -> "#rrggbbaa" (scene files); "" when it is neither.
std::string SceneColor(const std::string& tiled) {
  if (tiled.size() == 7 && tiled[0] == '#') return tiled + "ff";
  // "#80ff0000" becomes "#ff000080": the colour digits from index 3, then the alpha pair from
  // index 1.
  if (tiled.size() == 9 && tiled[0] == '#') return "#" + tiled.substr(3) + tiled.substr(1, 2);
  return "";
}

// Splits "#rrggbbaa" into four values from 0 to 1, so "80" gives 128/255, about 0.5. On false,
// rgba may already be partly written.
bool HexColor(const std::string& scene, double rgba[4]) {
  if (scene.size() != 9) return false;
  for (int i = 0; i < 4; ++i) {
    const std::string part = scene.substr(1 + i * 2, 2);
    char* end = nullptr;
    const long v = std::strtol(part.c_str(), &end, 16);
    if (end != part.c_str() + 2) return false;
    rgba[i] = static_cast<double>(v) / 255.0;
  }
  return true;
}

void ClearSheets() { Sheets().clear(); }

void TileResolver::Error(const std::string& place, const std::string& what) {
  if (errors_.size() < kMaxErrors) errors_.push_back(file_ + ": " + (place.empty() ? "" : place + ": ") + what);
}

void TileResolver::Warn(const std::string& place, const std::string& what) {
  warnings_.push_back(file_ + ": " + (place.empty() ? "" : place + ": ") + what);
}

// The sheet frame showing a tile's picture.
FrameInfo TileResolver::FrameOf(const Tileset& ts, int local, const Tile* tile) {
  FrameInfo info;
  std::string image = ts.image;
  std::array<int, 4> rect{};
  // A tile with its own picture uses all of it; otherwise the rectangle is cut from the tileset's
  // shared image.
  if (tile != nullptr && !tile->image.empty()) {
    image = tile->image;
    rect = {0, 0, tile->imageWidth, tile->imageHeight};
  } else if (!image.empty() && ts.columns > 0) {
    // With margin 1, spacing 2, 16-pixel tiles and 4 columns, tile 6 is in column 2, row 1, so x =
    // 1 + 2 * 18 = 37 and y = 1 + 18 = 19.
    rect = {ts.margin + (local % ts.columns) * (ts.tileWidth + ts.spacing),
            ts.margin + (local / ts.columns) * (ts.tileHeight + ts.spacing), ts.tileWidth, ts.tileHeight};
  }
  if (image.empty()) return info;
  const Sheet& sheet = SheetFor(image);
  info.pixelsPerUnit = sheet.pixelsPerUnit;
  auto found = sheet.byRect.find(rect);
  // A single-picture tile whose size differs from the sheet's rectangle still matches if the sheet
  // has just one frame, as there is no other choice.
  if (found == sheet.byRect.end() && tile != nullptr && !tile->image.empty() && sheet.frames.size() == 1) {
    found = sheet.byRect.begin();
  }
  // Without a match the name stays as FrameInfo starts it, but the sheet's pixelsPerUnit is
  // already set.
  if (found == sheet.byRect.end()) return info;
  const auto& f = sheet.frames.at(found->second);
  info.name = found->second;
  info.w = f[2];
  info.h = f[3];
  info.pivotX = f[4];
  info.pivotY = f[5];
  return info;
}

// Resolves a gid (with flips) of a map or a template; false after an error.
bool TileResolver::Resolve(std::uint32_t gid, const Tileset* own, const std::string& place, const std::string& layerKind,
             TileInfo& out) {
  const std::uint32_t id = gid & kGidMask;
  const Tileset* ts = own;
  if (ts == nullptr) ts = map_.TilesetFor(gid);
  // The comparison with firstGid also keeps the unsigned subtraction below from wrapping around.
  if (ts == nullptr || id < static_cast<std::uint32_t>(ts->firstGid)) {
    Error(place, "gid " + std::to_string(id) + " belongs to no tileset of the map");
    return false;
  }
  if (gid & kRotateHex) {
    Error(place, "gid " + std::to_string(gid) + " carries the hexagonal rotation bit");
    return false;
  }
  const int local = static_cast<int>(id - static_cast<std::uint32_t>(ts->firstGid));
  const Tile* tile = ts->Find(local);
  const Properties none;
  const Properties& props = tile != nullptr ? tile->properties : none;
  const std::string tilePlace = "tileset '" + ts->name + "', tile " + std::to_string(local);
  // Reads an optional string property, "" when absent. Mistakes are recorded but do not stop
  // Resolve, so it can return true with errors added. Whitespace is refused because LegendEntry
  // separates its fields with spaces.
  auto text = [&](const char* key) -> std::string {
    const Property* p = FindProperty(props, key);
    if (p == nullptr) return "";
    if (!p->value.is_string()) {
      Error(tilePlace, std::string("property '") + key + "' must be a string");
      return "";
    }
    const std::string v = p->value.get<std::string>();
    if (v.find_first_of(" \t\n") != std::string::npos) Error(tilePlace, std::string("property '") + key + "' holds a space");
    return v;
  };
  // The 'kind' property is read, and so checked, only when the tile has no class.
  std::string kind = tile != nullptr && !tile->klass.empty() ? tile->klass : text("kind");
  if (kind.empty()) kind = layerKind.empty() ? "solid" : layerKind;
  out.templateName = text("template");
  kind = Lower(kind);
  // Case and underscores are dropped to match the keys below, so "Slope_Up" and "slopeup" are the
  // same kind.
  kind.erase(std::remove(kind.begin(), kind.end(), '_'), kind.end());
  static const std::map<std::string, std::string> kKinds = {
      {"solid", "solid"},         {"through", "through"}, {"oneway", "through"}, {"slopeup", "slope_up"},
      {"slopedown", "slope_down"}, {"ladder", "ladder"},   {"water", "water"},    {"hazard", "hazard"},
      {"decoration", "decoration"}, {"template", "template"}};
  auto k = kKinds.find(kind);
  // A template name overrides whatever kind was given, even an unknown one, which then brings no
  // warning.
  if (!out.templateName.empty()) {
    out.kind = "template";
  } else if (k == kKinds.end()) {
    Warn(tilePlace, "unknown tile kind '" + kind + "'; drawn only");
    out.kind = "decoration";
  } else {
    out.kind = k->second;
  }
  if (out.kind == "template" && out.templateName.empty()) {
    Error(tilePlace, "a template tile needs a 'template' property");
    return false;
  }
  // The same tags and layers as the grid's own symbols for these kinds.
  static const std::map<std::string, std::pair<std::string, std::string>> kDefaults = {
      {"solid", {"", "Ground"}},         {"slope_up", {"", "Ground"}},      {"slope_down", {"", "Ground"}},
      {"through", {"Through", "Platform"}}, {"ladder", {"Ladder", "Trigger"}}, {"water", {"Water", "Water"}},
      {"hazard", {"Hazard", "Trigger"}}};
  out.tag = text("tag");
  out.layer = text("layer");
  // Defaults fill only what the tile left empty; decoration and template have none.
  if (auto d = kDefaults.find(out.kind); d != kDefaults.end()) {
    if (out.tag.empty()) out.tag = d->second.first;
    if (out.layer.empty()) out.layer = d->second.second;
  }
  out.flipH = (gid & kFlipH) != 0;
  out.flipV = (gid & kFlipV) != 0;
  out.flipD = (gid & kFlipD) != 0;
  // Each pair is a fraction of the tile's width and height from its top left, y down, so bottom
  // left is (0, 1).
  static const std::map<std::string, std::pair<double, double>> kAlignments = {
      {"", {0, 1}},        {"unspecified", {0, 1}}, {"bottomleft", {0, 1}}, {"bottom", {0.5, 1}},
      {"bottomright", {1, 1}}, {"left", {0, 0.5}},  {"center", {0.5, 0.5}}, {"right", {1, 0.5}},
      {"topleft", {0, 0}},  {"top", {0.5, 0}},       {"topright", {1, 0}}};
  if (auto a = kAlignments.find(ts->objectAlignment); a != kAlignments.end()) {
    out.alignX = a->second.first;
    out.alignY = a->second.second;
  } else {
    Warn("tileset '" + ts->name + "'", "unknown object alignment '" + ts->objectAlignment + "'; bottom left is used");
  }
  out.frame = FrameOf(*ts, local, tile);
  out.sprite = text("sprite");
  if (out.sprite.empty()) out.sprite = out.frame.name;
  if (out.sprite.empty() && out.kind != "template" &&
      (!ts->image.empty() || (tile != nullptr && !tile->image.empty()))) {
    // The set lets each tile warn once per resolver, however many cells use it.
    if (warnedTiles_.insert(tilePlace).second) {
      Warn(tilePlace, "no sprite frame shows this picture; give the tile a 'sprite' property");
    }
  }
  // Done last because it needs the flips set above. A slope turned solid keeps its tag and layer,
  // whose defaults are the same for both kinds.
  if (out.kind == "slope_up" || out.kind == "slope_down") out.kind = FlippedSlope(out, tilePlace);
  return true;
}

// A slope's solid corners after the flips (diagonal first, then left-right, then top-bottom):
// a mirrored slope may rise the other way, or hang from above, which the grid cannot hold.
std::string TileResolver::FlippedSlope(const TileInfo& t, const std::string& place) {
  using Corners = std::set<std::pair<int, int>>;  // x right, y down, in a unit square
  const Corners up = {{0, 1}, {1, 1}, {1, 0}};
  const Corners down = {{0, 0}, {0, 1}, {1, 1}};
  Corners corners;
  for (auto [x, y] : t.kind == "slope_up" ? up : down) {
    // The order changes the result: corner (0, 1) swapped and then mirrored left-right ends at (0,
    // 0), but mirrored first it ends at (1, 1).
    if (t.flipD) std::swap(x, y);
    if (t.flipH) x = 1 - x;
    if (t.flipV) y = 1 - y;
    corners.insert({x, y});
  }
  // Comparing sets ignores corner order. slope_up mirrored left-right gives (1, 1), (0, 1), (0,
  // 0), which is slope_down; flipped top-bottom it matches neither.
  if (corners == up) return "slope_up";
  if (corners == down) return "slope_down";
  Warn(place, "a slope flipped to hang from above is played as a solid block");
  return "solid";
}

// Gives a line such as "a slope_up layer=Ground sprite=grass flip=h", leaving out empty fields.
// When drawn is false the sprite is left out too.
std::string TileResolver::LegendEntry(char symbol, const TileInfo& t, bool drawn) {
  std::string entry = std::string(1, symbol) + " " + t.kind;
  if (!t.tag.empty()) entry += " tag=" + t.tag;
  if (!t.layer.empty()) entry += " layer=" + t.layer;
  // A template tile shows its instance, not the tile's picture.
  if (drawn && !t.sprite.empty() && t.kind != "template") entry += " sprite=" + t.sprite;
  if (!t.templateName.empty()) entry += " template=" + t.templateName;
  std::string flip;
  if (t.flipH) flip += 'h';
  if (t.flipV) flip += 'v';
  if (t.flipD) flip += 'd';
  if (!flip.empty()) entry += " flip=" + flip;
  return entry;
}

}  // namespace engine::tiled
