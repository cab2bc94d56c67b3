/*
 * Turns rows of characters and a legend of text entries into tiles that can be looked up by grid
 * position. Parse lays the map's own entries over the built-in legend and fills a table from
 * character to tile type, which At reads. Parse must therefore run again after rows or legend
 * change, before At and Width are used. Validate adds checks on the names in the legend, while
 * OnCreate parses and then places the instances that template tiles ask for.
 */
#include "engine/scene/tile_map.h"

#include <algorithm>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/layers.h"
#include "engine/core/type_registry.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/scene_loader.h"

namespace engine {

REGISTER_COMPONENT(TileMap);

namespace {
struct KindName {
  std::string_view name;
  TileKind kind;
};
constexpr KindName kKinds[] = {
    {"empty", TileKind::Empty},     {"solid", TileKind::Solid},         {"through", TileKind::Through},
    {"slope_up", TileKind::SlopeUp}, {"slope_down", TileKind::SlopeDown}, {"ladder", TileKind::Ladder},
    {"water", TileKind::Water},     {"hazard", TileKind::Hazard},       {"decoration", TileKind::Decoration},
    {"template", TileKind::Template},
};
}  // namespace

void TileMap::Fields(FieldVisitor& v) {
  v("tileSize", tileSize, FieldRange{0.01, 1000.0});
  v("rows", rows);
  v("legend", legend);
  v("parallaxFactor", parallaxFactor);
  v("parallaxOrigin", parallaxOrigin);
}

// Built once, on the first call, and shared by all maps. Parse works on a copy, so one map's
// replacements don't reach another.
const std::vector<TileType>& TileMap::DefaultLegend() {
  static const std::vector<TileType> legend = {
      {'#', TileKind::Solid, "Untagged", "Ground", "ground", ""},
      {'B', TileKind::Solid, "Untagged", "Ground", "block_brick", ""},
      {'W', TileKind::Solid, "Untagged", "Ground", "block_stone", ""},
      {'=', TileKind::Through, "Through", "Platform", "through", ""},
      {'/', TileKind::SlopeUp, "Untagged", "Ground", "slope_up", ""},
      {'\\', TileKind::SlopeDown, "Untagged", "Ground", "slope_down", ""},
      {'H', TileKind::Ladder, "Ladder", "Trigger", "ladder", ""},
      {'~', TileKind::Water, "Water", "Water", "water_body", ""},
      {'w', TileKind::Water, "Water", "Water", "water_surface", ""},
      {'^', TileKind::Hazard, "Hazard", "Trigger", "spikes", ""},
  };
  return legend;
}

// Splits the entry at whitespace, so a value cannot contain a space. On an error, out may be left
// untouched or half filled, so use it only when the result is "".
std::string TileMap::ParseLegendEntry(std::string_view entry, TileType& out) {
  std::istringstream in{std::string(entry)};
  std::string symbol, kind;
  in >> symbol >> kind;
  // The size is in bytes, so a character that takes several bytes in UTF-8 is refused here. The
  // limit of 128 keeps the symbol a valid index into lookup_.
  if (symbol.size() != 1 || static_cast<unsigned char>(symbol[0]) >= 128) {
    return "legend entry " + Quoted(entry) + " must start with one plain character";
  }
  out = TileType{};
  out.symbol = symbol[0];
  auto k = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& n) { return n.name == kind; });
  if (k == std::end(kKinds)) {
    return "legend entry " + Quoted(entry) + " has unknown kind " + Quoted(kind) +
           " (expected solid, through, slope_up, slope_down, ladder, water, hazard, decoration or template)";
  }
  out.kind = k->kind;
  std::string option;
  while (in >> option) {
    // Only the first '=' splits, so "sprite=a=b" gives the value "a=b". An option without '='
    // becomes a key with an empty value.
    const auto eq = option.find('=');
    const std::string key = option.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
    if (key == "tag") out.tag = value;
    else if (key == "layer") out.layer = value;
    else if (key == "sprite") out.sprite = value;
    else if (key == "template") out.templateName = value;
    else if (key == "flip" && !value.empty() && value.find_first_not_of("hvd") == std::string::npos) {
      // Letters may come in any order and repeat: "flip=dh" sets flipH and flipD and leaves flipV
      // false.
      out.flipH = value.find('h') != std::string::npos;
      out.flipV = value.find('v') != std::string::npos;
      out.flipD = value.find('d') != std::string::npos;
    } else if (key == "flip") return "legend entry " + Quoted(entry) + " has flip " + Quoted(value) + " (expected letters h, v, d)";
    else return "legend entry " + Quoted(entry) + " has unknown option " + Quoted(key);
  }
  if (out.kind == TileKind::Template && out.templateName.empty()) {
    return "legend entry " + Quoted(entry) + " needs template=<name>";
  }
  return "";
}

std::string TileMap::Parse() {
  types_ = DefaultLegend();
  for (const std::string& entry : legend) {
    TileType t;
    const std::string problem = ParseLegendEntry(entry, t);
    if (!problem.empty()) return problem;
    // An entry for a known symbol replaces it whole: options it leaves out fall back to TileType's
    // defaults, not to the built-in entry's values. Of two entries for one symbol, the later wins.
    auto same = std::find_if(types_.begin(), types_.end(), [&](const TileType& o) { return o.symbol == t.symbol; });
    if (same != types_.end()) *same = t;
    else types_.push_back(t);
  }
  std::fill(std::begin(lookup_), std::end(lookup_), 0);
  // Stores index + 1 so that 0 can mean no tile: '#', first in the built-in legend, gets 1. Empty
  // kinds stay 0, so an entry "# empty" turns '#' into a gap.
  for (std::size_t i = 0; i < types_.size(); ++i) {
    if (types_[i].kind != TileKind::Empty) lookup_[static_cast<unsigned char>(types_[i].symbol)] = static_cast<int>(i) + 1;
  }
  std::size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, row.size());
  // The widest row counts for all rows, so one long row can push a map past the bound. Multiplying
  // as doubles avoids integer overflow, and the check also keeps width small enough for the cast
  // to int below.
  if (static_cast<double>(width) * static_cast<double>(rows.size()) > static_cast<double>(kMaxTiles)) {
    const std::string size = std::to_string(width) + " x " + std::to_string(rows.size());
    // Nothing may walk a grid this size later.
    width_ = 0;
    rows.clear();
    return "the grid is " + size + " tiles; at most " + std::to_string(kMaxTiles) + " tiles";
  }
  width_ = static_cast<int>(width);
  ++version_;
  return "";
}

std::string TileMap::Validate() {
  std::string problem = Parse();
  if (!problem.empty()) return problem;
  // The map's own entries; the built-in ones name what the game ships.
  for (const std::string& entry : legend) {
    TileType t;
    // The result can be ignored because Parse has already accepted these same entries.
    ParseLegendEntry(entry, t);
    if (t.kind == TileKind::Template && !AssetExists(FieldKind::Template, t.templateName)) {
      return "legend symbol '" + std::string(1, t.symbol) + "': no template called " + Quoted(t.templateName);
    }
    if (!t.sprite.empty() && !TileSpriteExists(t.sprite)) {
      return "legend symbol '" + std::string(1, t.symbol) + "': no sprite frame, animation or tile family called " +
             Quoted(t.sprite);
    }
    if (Layers::NameToLayer(t.layer) < 0) {
      return "legend symbol '" + std::string(1, t.symbol) + "': no layer called " + Quoted(t.layer);
    }
  }
  return "";
}

// Instances are created without a parent, so they don't follow the map if it moves later. The
// Placing object must live until the loops end, since it covers what they instantiate.
void TileMap::OnCreate() {
  const std::string problem = Parse();
  if (!problem.empty()) LogError(gameObject().Path() + ": " + problem);
  // What the legend places counts as nested in this map, however deep templates place maps.
  SceneLoader::Placing placing(gameObject().Path());
  if (!placing.Allowed()) return;
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < width_; ++x) {
      const TileType* t = At(x, y);
      if (t == nullptr || t->kind != TileKind::Template) continue;
      const Vec2 c = TileCenter(x, y);
      scene().Instantiate(TemplateRef{{t->templateName}}, Vec3(c), 0.0f, nullptr);
    }
  }
}

const TileType* TileMap::At(int x, int y) const {
  if (y < 0 || y >= Height() || x < 0) return nullptr;
  // Rows are stored top first while y counts from the bottom: with 3 rows, y = 0 reads rows[2] and
  // y = 2 reads rows[0].
  const std::string& row = rows[rows.size() - 1 - y];
  // Rows may differ in length; past the end of a shorter one there is no tile, even when x is
  // below Width().
  if (x >= static_cast<int>(row.size())) return nullptr;
  const unsigned char c = static_cast<unsigned char>(row[x]);
  if (c >= 128 || lookup_[c] == 0) return nullptr;
  return &types_[lookup_[c] - 1];
}

// Scales by tileSize and adds the object's position only: at (10, 5) with tileSize 2, tile (3, 1)
// has its corner at (16, 7) and its centre at (17, 8). Rotation and scale play no part, and the
// indices are not checked against the grid.
Vec2 TileMap::TileCorner(int x, int y) const {
  const Vec3 origin = transform().Position();
  return {origin.x + x * tileSize, origin.y + y * tileSize};
}

Vec2 TileMap::TileCenter(int x, int y) const {
  return TileCorner(x, y) + Vec2{tileSize * 0.5f, tileSize * 0.5f};
}

}  // namespace engine
