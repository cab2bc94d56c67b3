/*
 * Converts a parsed Tiled map into the JSON scene document that SceneLoader reads, and loads it
 * into a scene. A Converter works in two passes: Collect flattens the layer tree into entries with
 * inherited settings and unique names, then a builder per kind of entry turns each one into a
 * scene object. Objects and their origins are appended together, so TranslateError can use the
 * object index in a loader error to name the layer or object it came from. Problems gather in a
 * list of errors, which stops the load, or a list of warnings, which does not.
 */
#include "engine/scene/tiled_scene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/scene/tiled_tiles.h"
#include "engine/scene/tiled_types.h"

namespace engine::tiled {

using nlohmann::json;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The default camera's half height in world units, as the game's own level camera.
constexpr float kDefaultCameraSize = 8.0f;
// The default camera assumes the logical screen's shape (1280 x 720).
constexpr double kDefaultViewAspect = 16.0 / 9.0;
// Tile layers name their tiles by single characters of the grid (printable, not space or '.').
std::string SymbolPool() {
  // The pool holds 93 symbols: the 94 characters from '!' to '~' less the '.'. Its size is the
  // limit on different tiles in one layer.
  std::string pool;
  for (char c = '!'; c <= '~'; ++c) {
    if (c != '.') pool += c;
  }
  return pool;
}

// Cuts at commas, trims spaces and tabs around each item and drops blank items, so "a, ,b c" gives
// "a" and "b c".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, ',')) {
    const auto a = item.find_first_not_of(" \t");
    const auto b = item.find_last_not_of(" \t");
    if (a != std::string::npos) out.push_back(item.substr(a, b - a + 1));
  }
  return out;
}

// What a layer inherits from the groups around it, combined with its own values: offsets (map
// pixels) add up, parallax, opacity and tint multiply, and one hidden group hides everything
// inside.
struct LayerContext {
  double offsetX = 0, offsetY = 0;
  double parallaxX = 1, parallaxY = 1;
  double opacity = 1;
  bool visible = true;
  double tint[4] = {1, 1, 1, 1};
  std::string path;  // "Group/Layer" for messages
};

// An object together with what its layers gave it. The pointers lead into the Map, which has to
// outlive the conversion. For tile and image layers both pointers stay null and just the name and
// place are filled in.
struct PlacedObject {
  const Object* object = nullptr;
  const Layer* layer = nullptr;
  LayerContext context;
  std::string name;
  std::string place;
  double worldX = 0, worldY = 0;  // the object's scene position
};

// Serves a single conversion: entries, names and errors pile up in its fields and are not reset.
// It holds references to the map and the output document, so both must live as long as it does.
class Converter {
 public:
  Converter(const Map& map, SceneDocument& out)
      : map_(map), out_(out), tiles_(map, AssetRelative(map.file), errors_, out.warnings) {}

  // The order matters. Error and Warn prefix the file name, so that is set first; Collect computes
  // world positions, so it needs both the scale and the map height before it starts.
  std::vector<std::string> Run() {
    out_.file = AssetRelative(map_.file);
    ppu_ = PixelsPerUnit();
    // A bad pixelsPerUnit arrives here as -1 with its error already recorded; going on would
    // divide positions by it.
    if (ppu_ <= 0) return errors_;
    heightPx_ = static_cast<double>(map_.height) * map_.tileHeight;
    out_.document = json{{"objects", json::array()}};
    // Names first, so references may point at objects further down.
    Collect(map_.layers, LayerContext{});
    // The entries are taken by plain reference because BuildObject writes the final position back.
    // No entry is added after Collect, so references and pointers to them stay valid from here on.
    for (Entry& e : entries_) {
      if (e.tileLayer != nullptr) BuildTileLayer(e);
      else if (e.imageLayer != nullptr) BuildImageLayer(e);
      else BuildObject(e.object);
    }
    // Comes last, when every object has had its chance to bring a camera and the names in use are
    // known.
    AddDefaultCamera();
    return errors_;
  }

 private:
  // Exactly one of tileLayer, imageLayer and object.object is set, and Run picks the builder by
  // it. Groups get no entry.
  struct Entry {
    const Layer* tileLayer = nullptr;
    const Layer* imageLayer = nullptr;
    LayerContext context;
    PlacedObject object;
  };

  // Keeps the first 30 messages, so one broken tileset cannot flood the log. Callers depend on the
  // list being non-empty after a failure, which the cap does not change.
  void Error(const std::string& place, const std::string& what) {
    if (errors_.size() < 30) errors_.push_back(out_.file + ": " + (place.empty() ? "" : place + ": ") + what);
  }
  void Warn(const std::string& place, const std::string& what) {
    out_.warnings.push_back(out_.file + ": " + (place.empty() ? "" : place + ": ") + what);
  }

  // Looks at the map's property first, then at the tilesets in order, and falls back to the tile
  // width, which makes one tile one world unit wide. With 16-pixel tiles and a property of 32, a
  // tile is half a unit.
  double PixelsPerUnit() {
    // Gives 0 when the property is absent and -1 when it is bad. Either a good or a bad value ends
    // the search, so a tileset's valid number cannot hide a mistake on the map.
    auto read = [&](const Properties& props, const std::string& place) -> double {
      const Property* p = FindProperty(props, "pixelsPerUnit");
      if (p == nullptr) return 0;
      if (!p->value.is_number() || p->value.get<double>() <= 0) {
        Error(place, "pixelsPerUnit must be a number above 0");
        return -1;
      }
      return p->value.get<double>();
    };
    if (const double v = read(map_.properties, "map property"); v != 0) return v;
    for (const auto& ts : map_.tilesets) {
      if (const double v = read(ts->properties, "tileset '" + ts->name + "'"); v != 0) return v;
    }
    return map_.tileWidth;
  }

  // Map pixels to world units: x right, y up from the map's bottom edge.
  double WorldX(double px) const { return px / ppu_; }
  // Tiled's y grows downwards, so it is flipped about the map's height: in a map 160 pixels high
  // at 16 pixels per unit, y 0 becomes 10 and y 160 becomes 0.
  double WorldY(double py) const { return (heightPx_ - py) / ppu_; }

  // The first holder of a name keeps it and later ones get their id: a second "Door" with id 7
  // becomes "Door_7". If that is taken too, underscores are added until the name is free.
  std::string UniqueName(std::string name, int id, const std::string& fallback) {
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.empty()) name = fallback + std::to_string(id);
    if (names_.count(name) != 0) name += "_" + std::to_string(id);
    while (names_.count(name) != 0) name += "_";
    names_.insert(name);
    return name;
  }

  // Walks the tree depth first in map order, and that order becomes the order of objects in the
  // scene document.
  void Collect(const std::vector<Layer>& layers, const LayerContext& parent) {
    for (const Layer& layer : layers) {
      // Each layer works on its own copy, so its offset or tint reaches the layers inside it but
      // not its siblings.
      LayerContext c = parent;
      c.offsetX += layer.offsetX;
      c.offsetY += layer.offsetY;
      c.opacity *= layer.opacity;
      c.visible = c.visible && layer.visible;
      c.path = parent.path.empty() ? layer.name : parent.path + "/" + layer.name;
      if (!layer.tint.empty()) {
        // Left unset on purpose: it is read only after HexColor reports success.
        double rgba[4];
        if (HexColor(SceneColor(layer.tint), rgba)) {
          for (int i = 0; i < 4; ++i) c.tint[i] *= rgba[i];
        } else {
          Warn("layer '" + c.path + "'", "tint colour '" + layer.tint + "' is not #rrggbb or #aarrggbb");
        }
      }
      c.parallaxX *= layer.parallaxX;
      c.parallaxY *= layer.parallaxY;
      // Tests the combined factor, so an object layer with a factor of 1 inside a group of 0.5 is
      // reported too.
      if ((c.parallaxX != 1 || c.parallaxY != 1) && (layer.kind == Layer::Kind::Objects || layer.kind == Layer::Kind::Image)) {
        Warn("layer '" + c.path + "'", "parallax factors of object and image layers are not played; they scroll with the level");
      }
      switch (layer.kind) {
        case Layer::Kind::Group: Collect(layer.layers, c); break;
        case Layer::Kind::Image: {
          Entry e;
          e.imageLayer = &layer;
          e.context = c;
          e.object.name = UniqueName(layer.name, layer.id, "Image");
          e.object.place = "layer '" + c.path + "'";
          entries_.push_back(std::move(e));
          break;
        }
        case Layer::Kind::Tiles: {
          Entry e;
          e.tileLayer = &layer;
          e.context = c;
          e.object.name = UniqueName(layer.name, layer.id, "Tiles");
          e.object.place = "layer '" + c.path + "'";
          entries_.push_back(std::move(e));
          break;
        }
        case Layer::Kind::Objects:
          for (const Object& o : layer.objects) {
            Entry e;
            e.object.object = &o;
            e.object.layer = &layer;
            e.object.context = c;
            e.object.place = "layer '" + c.path + "', object " + std::to_string(o.id);
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
            // class. An unnamed object 12 of class "props/Coin" is thus called "Coin12".
            std::string fallback = o.klass.substr(o.klass.rfind('/') + 1);
            if (fallback.empty()) fallback = "Object";
            e.object.name = UniqueName(o.name, o.id, fallback);
            // Exact for points and lines; other shapes move to their centre or pivot when built.
            e.object.worldX = WorldX(o.x + c.offsetX);
            e.object.worldY = WorldY(o.y + c.offsetY);
            // Stores the index the entry is about to get, so this must run before the push_back.
            // An index is used because pointers would break as the vector grows.
            if (!byId_.emplace(o.id, entries_.size()).second) {
              Error(e.object.place, "object id " + std::to_string(o.id) + " is used twice in the map");
            }
            entries_.push_back(std::move(e));
          }
          break;
      }
    }
  }

  // The layer's class wins over its "kind" property. The result goes to the tile resolver along
  // with each tile of the layer.
  std::string LayerKind(const Layer& layer) {
    if (!layer.klass.empty()) return layer.klass;
    const Property* p = FindProperty(layer.properties, "kind");
    return p != nullptr && p->value.is_string() ? p->value.get<std::string>() : "";
  }

  // Passes over the chunks twice: first to find the rectangle that holds tiles, then to fill a
  // grid of that size with one character per cell. The legend tells what each character stands
  // for.
  void BuildTileLayer(const Entry& e) {
    const Layer& layer = *e.tileLayer;
    const std::string& place = e.object.place;
    // The TileMap component takes a single tileSize, computed from the width, so tiles of another
    // shape cannot be expressed.
    if (map_.tileWidth != map_.tileHeight) {
      Error(place, "tiles must be square (the map's are " + std::to_string(map_.tileWidth) + " x " +
                       std::to_string(map_.tileHeight) + ")");
      return;
    }
    // The layer's offset in tiles. It may be a fraction, since it moves the grid as a whole and
    // not the cells inside it.
    const double ox = e.context.offsetX / map_.tileWidth;
    const double oy = e.context.offsetY / map_.tileHeight;
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const Chunk& c : layer.chunks) {
      for (std::size_t i = 0; i < c.gids.size(); ++i) {
        if (c.gids[i] == 0) continue;
        // Cells run row by row from the chunk's corner, which may be negative: index 17 in a chunk
        // 16 wide at (-16, 0) is cell (-15, 1). A chunk that holds cells needs a width above 0.
        const int x = c.x + static_cast<int>(i % static_cast<std::size_t>(c.width));
        const int y = c.y + static_cast<int>(i / static_cast<std::size_t>(c.width));
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
    if (minX > maxX) return;  // an empty layer
    // The grid is allocated for the full rectangle, gaps included, so two stray tiles can be
    // costly: one at (0, 0) and one at (5000, 5000) need about 25 million cells. The limit is
    // 4,194,304, as in 2048 x 2048.
    if (static_cast<long long>(maxX - minX + 1) * (maxY - minY + 1) > (1 << 22)) {
      Error(place, "the tiles spread over too large an area");
      return;
    }
    const int w = maxX - minX + 1;
    const int h = maxY - minY + 1;
    // Starts out as spaces, so cells that no chunk fills stay empty. Row 0 is the topmost row, as
    // in the map.
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), ' '));
    std::map<std::uint32_t, char> symbols;
    std::vector<std::string> legend;
    static const std::string pool = SymbolPool();
    const std::string layerKind = LayerKind(layer);
    for (const Chunk& c : layer.chunks) {
      for (std::size_t i = 0; i < c.gids.size(); ++i) {
        const std::uint32_t gid = c.gids[i];
        if (gid == 0) continue;
        const int x = c.x + static_cast<int>(i % static_cast<std::size_t>(c.width));
        const int y = c.y + static_cast<int>(i / static_cast<std::size_t>(c.width));
        auto known = symbols.find(gid);
        char symbol = ' ';
        if (known != symbols.end()) {
          symbol = known->second;
        } else {
          TileInfo info;
          if (!tiles_.Resolve(gid, nullptr, place + ", tile at " + std::to_string(x) + "," + std::to_string(y), layerKind, info)) {
            // Remembering the failed gid as a space makes its other cells take the quick path
            // above, so it is resolved once and not for each cell.
            symbols[gid] = ' ';
            continue;
          }
          // Must come before the lookup below, which uses the count as an index into the pool.
          // Failed gids take up a place in the count as well.
          if (symbols.size() >= pool.size()) {
            Error(place, "uses more than " + std::to_string(pool.size()) + " different tiles; split it into more layers");
            return;
          }
          // The count before the insertion is the index: the first gid gets '!', the second '"'.
          // Inserting first would skip a symbol.
          symbol = pool[symbols.size()];
          symbols[gid] = symbol;
          legend.push_back(TileResolver::LegendEntry(symbol, info, e.context.visible));
        }
        rows[static_cast<std::size_t>(y - minY)][static_cast<std::size_t>(x - minX)] = symbol;
      }
    }
    // Looks at the errors of the whole conversion, not just this layer's. It stands after the loop
    // so that bad tiles in later layers are still resolved and reported even when the document is
    // already lost.
    if (!errors_.empty()) return;
    // The grid's position is its bottom-left corner.
    const double left = (minX + ox) * map_.tileWidth;
    // The + 1 reaches the lower edge of the last row. With 16-pixel tiles and units, a map 160
    // pixels high, minX 2, maxY 7 and no offset, left is 32 and bottom 128, so the grid stands at
    // (2, 2).
    const double bottom = (maxY + 1 + oy) * map_.tileHeight;
    json object = {{"name", e.object.name},
                   {"components", json::array({json{{"type", "TileMap"},
                                                    {"tileSize", map_.tileWidth / ppu_},
                                                    {"legend", legend},
                                                    {"rows", rows}}})}};
    const double px = WorldX(left), py = WorldY(bottom);
    if (px != 0 || py != 0) object["transform"] = {{"position", {px, py}}};
    if (e.context.parallaxX != 1 || e.context.parallaxY != 1) {
      json& grid = object["components"][0];
      grid["parallaxFactor"] = {e.context.parallaxX, e.context.parallaxY};
      grid["parallaxOrigin"] = {WorldX(map_.parallaxOriginX), WorldY(map_.parallaxOriginY)};
      // Reads the finished legend texts: an entry counts as colliding unless it carries the word
      // "decoration" or "template" after a space. A change to the wording of LegendEntry has to be
      // matched here.
      const bool collides = std::any_of(legend.begin(), legend.end(), [](const std::string& entry) {
        return entry.find(" decoration") == std::string::npos && entry.find(" template") == std::string::npos;
      });
      if (collides) Warn(place, "a layer with parallax collides where it stands without it; draw scenery only on it");
    }
    Add(std::move(object), place, {"TileMap"});
  }

  // An image layer is a sprite of the sheet frame that covers its whole picture.
  void BuildImageLayer(const Entry& e) {
    const Layer& layer = *e.imageLayer;
    if (layer.image.empty()) return;
    // FrameOf looks up the frame for a tile, so the layer's picture is dressed up as a tile of an
    // empty tileset.
    Tile picture;
    picture.image = layer.image;
    picture.imageWidth = layer.imageWidth;
    picture.imageHeight = layer.imageHeight;
    const Tileset none;
    FrameInfo frame = tiles_.FrameOf(none, 0, &picture);
    const Property* sprite = FindProperty(layer.properties, "sprite");
    // Replaces just the name; size and pivot remain those of the frame found from the picture.
    if (sprite != nullptr && sprite->value.is_string()) frame.name = sprite->value.get<std::string>();
    if (frame.name.empty()) {
      Warn(e.object.place, "no sprite frame shows its picture; give the layer a 'sprite' property");
      return;
    }
    // When the lookup gave no size, the picture's own size stands in, so the pivot can still be
    // turned into pixels.
    const double w = frame.w > 0 ? frame.w : layer.imageWidth;
    const double h = frame.h > 0 ? frame.h : layer.imageHeight;
    // The picture's top-left corner is at the layer's offset; the object stands at the frame's pivot.
    const double px = e.context.offsetX + frame.pivotX * w;
    // The pivot counts up from the picture's bottom while map pixels count down. For a picture 100
    // high and a pivotY of 0.25, the object stands 75 pixels below the top.
    const double py = e.context.offsetY + (1 - frame.pivotY) * h;
    json renderer = {{"type", "SpriteRenderer"}, {"sprite", frame.name}};
    const double* t = e.context.tint;
    const double alpha = t[3] * e.context.opacity;
    if (t[0] != 1 || t[1] != 1 || t[2] != 1 || alpha != 1) renderer["color"] = {t[0], t[1], t[2], alpha};
    // A hidden layer still yields its object under its name; just the drawing is off.
    if (!e.context.visible) renderer["enabled"] = false;
    for (const Property& p : layer.properties) {
      if (p.name == "SpriteRenderer.sortingOrder" && p.value.is_number_integer()) renderer["sortingOrder"] = p.value;
    }
    json object = {{"name", e.object.name}, {"transform", {{"position", {WorldX(px), WorldY(py)}}}},
                   {"components", json::array({renderer})}};
    // One picture pixel is one map pixel.
    const double scale = frame.pixelsPerUnit / ppu_;
    // A frame of 100 pixels per unit in a map of 50 needs a scale of 2 to cover the same map
    // pixels. The tolerance keeps rounding noise from writing a scale that is really 1.
    if (std::abs(scale - 1) > 1e-9) object["transform"]["scale"] = {scale, scale};
    Add(std::move(object), e.object.place, {"SpriteRenderer"});
  }

  // ---- objects ----
  void Add(json object, const std::string& place, std::vector<std::string> types) {
    // The two lists must grow together: TranslateError takes origins[n] as the source of
    // objects[n]. The types have to be in the order of the object's components for the same
    // reason.
    out_.document["objects"].push_back(std::move(object));
    out_.origins.push_back({place, std::move(types)});
  }

  // The ordered component entries of one object being built.
  struct Components {
    std::vector<std::pair<std::string, json>> list;
    // Finds the entry of a type or creates it, so a type appears once per object. `first` affects
    // just a new entry, which goes to the front; an existing one is not moved. The reference is
    // good until the next entry is added, because the vector may move its contents.
    json& Entry(const std::string& type, bool first = false) {
      for (auto& [t, j] : list) {
        if (t == type) return j;
      }
      json entry = {{"type", type}};
      if (first) {
        list.insert(list.begin(), {type, entry});
        return list.front().second;
      }
      list.emplace_back(type, entry);
      return list.back().second;
    }
    bool Has(const std::string& type) const {
      return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first == type; });
    }
  };

  // The points of a polyline or polygon, relative to `from` (a world point), in world units.
  json Waypoints(const PlacedObject& line, double fromX, double fromY) {
    // Turns each point about the line's own position in map pixels, then flips y. At 16 pixels per
    // unit, the point (32, 16) of an unturned line lies 2 right of and 1 below the line's
    // position. Lines are not moved when built, so it makes no difference whether the target has
    // been built yet.
    json points = json::array();
    const Object& o = *line.object;
    const double a = o.rotation * kPi / 180.0;
    for (const Point& p : o.points) {
      const double rx = p.x * std::cos(a) - p.y * std::sin(a);
      const double ry = p.x * std::sin(a) + p.y * std::cos(a);
      points.push_back({line.worldX + rx / ppu_ - fromX, line.worldY - ry / ppu_ - fromY, 0.0});
    }
    return points;
  }

  // A property value in the form the field's kind takes in scene files; null with an error or a
  // warning when it cannot be made to fit.
  json FieldValue(const FieldDesc& field, const Property& p, const PlacedObject& self, const std::string& place) {
    const json& v = p.value;
    switch (field.kind) {
      case FieldKind::Object:
        if (p.type == "object") {
          const long long id = v.get<long long>();
          // Tiled writes 0 for a reference to no object. BuildObject lets this null through to the
          // document.
          if (id == 0) return nullptr;
          auto target = byId_.find(static_cast<int>(id));
          if (target == byId_.end()) {
            Error(place, "points at object " + std::to_string(id) + ", which the map does not hold");
            return json();
          }
          // Gives the unique name from Collect, not the one typed in the map: a reference to the
          // second "Door" with id 7 has to read "Door_7".
          return entries_[target->second].object.name;
        }
        return v;
      case FieldKind::Vec3List:
        if (p.type == "object") {
          auto target = byId_.find(static_cast<int>(v.get<long long>()));
          // Having points is the test, so a reference to a rectangle, a tile or a plain point is
          // refused as well.
          if (target == byId_.end() || entries_[target->second].object.object->points.empty()) {
            Error(place, "must point at a polyline or polygon of the map");
            return json();
          }
          // Measured from the owner's final position. BuildObject sets that before it reads the
          // properties; otherwise a rectangle would measure from its corner instead of its centre.
          return Waypoints(entries_[target->second].object, self.worldX, self.worldY);
        }
        break;
      case FieldKind::Color:
        if (p.type == "color" || p.type == "string") {
          const std::string c = SceneColor(v.is_string() ? v.get<std::string>() : "");
          // Text that SceneColor cannot turn into a colour goes on as typed, and the loader judges
          // it.
          if (!c.empty()) return c;
        }
        return v;
      case FieldKind::Vec2:
      case FieldKind::Vec3:
        if (v.is_object()) {
          // A missing x, y or z counts as 0.
          json out = {v.value("x", 0.0), v.value("y", 0.0)};
          if (field.kind == FieldKind::Vec3) out.push_back(v.value("z", 0.0));
          return out;
        }
        // "1, 2.5" becomes [1.0, 2.5]. How many numbers the field needs is not checked here.
        if (v.is_string()) {
          json out = json::array();
          for (const std::string& part : SplitList(v.get<std::string>())) {
            char* end = nullptr;
            const double d = std::strtod(part.c_str(), &end);
            // Both tests are needed: the first catches text with no number at all, the second a
            // number with a tail, such as "3px".
            if (end == part.c_str() || *end != '\0') return v;  // let the loader name the bad value
            out.push_back(d);
          }
          return out;
        }
        return v;
      case FieldKind::LayerMask:
      case FieldKind::StringList:
      case FieldKind::SpriteList:
      case FieldKind::SoundList:
      case FieldKind::TemplateList:
      case FieldKind::ObjectList:
        if (v.is_string()) return SplitList(v.get<std::string>());
        return v;
      case FieldKind::FloatList:
        if (v.is_string()) {
          json out = json::array();
          for (const std::string& part : SplitList(v.get<std::string>())) {
            char* end = nullptr;
            const double d = std::strtod(part.c_str(), &end);
            if (end == part.c_str() || *end != '\0') return v;
            out.push_back(d);
          }
          return out;
        }
        return v;
      case FieldKind::Template:
      case FieldKind::Sound:
      case FieldKind::Animation:
        // Just a property of type file holds a path to translate; a plain string is taken as the
        // asset name itself.
        if (p.type == "file" && v.is_string()) return FileAsset(field.kind, v.get<std::string>(), place);
        return v;
      case FieldKind::Int:
        // A whole number typed as a float in the editor still counts.
        if (v.is_number_float() && v.get<double>() == std::floor(v.get<double>()) && std::abs(v.get<double>()) < 2e9) {
          // 3.0 becomes 3, while 3.5 passes on unchanged. The bound of 2e9 keeps the result within
          // a 32-bit int.
          return static_cast<long long>(v.get<double>());
        }
        return v;
      default: break;
    }
    return v;
  }

  // A file picked in the editor, as the asset name the field takes.
  json FileAsset(FieldKind kind, const std::string& file, const std::string& place) {
    // For a template, a file that resolves to "assets/templates/props/coin.json" gives
    // "props/coin": the assets folder, the kind's folder and the extension are cut off in turn,
    // and subfolders stay in the name.
    std::string why;
    const std::string real = ResolveInAssets(map_.file, file, why);
    if (real.empty()) {
      Error(place, "file " + why);
      return json();
    }
    std::string rel = AssetRelative(real).substr(7);  // without "assets/"
    const std::string folder = kind == FieldKind::Template ? "templates/" : kind == FieldKind::Sound ? "sounds/" : "animations/";
    if (rel.compare(0, folder.size(), folder) != 0) {
      Error(place, "file '" + file + "' is not in assets/" + folder);
      return json();
    }
    rel = rel.substr(folder.size());
    // Cuts at the last dot, so "a.b.json" keeps "a.b".
    return rel.substr(0, rel.rfind('.'));
  }

  // Builds in layers that override one another: class or template first, then position, then what
  // the shape and tile imply, then the object's properties. Because properties come after the
  // shape, an explicit "BoxCollider2D.isTrigger" or "layer" beats the value derived from a
  // rectangle.
  void BuildObject(PlacedObject& po) {
    const Object& o = *po.object;
    const std::string& place = po.place;
    constexpr double kFar = 1e7;  // map pixels; far beyond any level
    if (std::abs(o.x) > kFar || std::abs(o.y) > kFar || std::abs(o.width) > kFar || std::abs(o.height) > kFar) {
      Error(place, "position or size out of range");
      return;
    }
    json object = {{"name", po.name}};
    Components components;
    TileInfo tile;
    bool hasTile = false;
    if (o.shape == Object::Shape::Tile) {
      hasTile = tiles_.Resolve(o.gid, o.templateTileset, place, "", tile);
      if (!hasTile) return;
    }
    // What the class names; a tile object without one builds the template its tile places (a coin).
    const std::string klass = o.klass.empty() && hasTile ? tile.templateName : o.klass;
    bool isTemplate = false;
    std::vector<std::string> classTypes;  // component types the object gets from its class
    if (!klass.empty()) {
      // A template wins over a component type of the same name. The document then holds the
      // template's name plus the entries that differ, while classTypes lists the template's own
      // types for the points and camera steps below.
      if (IsTemplate(klass)) {
        isTemplate = true;
        object["template"] = klass;
        classTypes = TemplateComponentTypes(klass);
      } else if (TypeRegistry::Instance().Has(klass)) {
        // Adds the entry at once, so the component exists even if no property sets a field of it.
        components.Entry(klass);
        classTypes.push_back(klass);
      } else {
        Warn(place, "class '" + klass + "' is neither a template nor a component type; the object is left plain");
      }
    }
    // Where it stands, in map pixels, and its turn (degrees, counter-clockwise in the world).
    const double a = o.rotation * kPi / 180.0;
    // Turns an offset from the object's point, in map pixels, by the object's rotation and adds
    // the point. Since y grows downwards, a positive angle turns clockwise on the map.
    auto turned = [&](double lx, double ly, double& x, double& y) {
      x = o.x + lx * std::cos(a) - ly * std::sin(a);
      y = o.y + lx * std::sin(a) + ly * std::cos(a);
    };
    double px = o.x, py = o.y;
    if (hasTile) {
      // The picture lies around the object's point as the tileset aligns it (up and right of it
      // by default); the scene object stands at the frame's pivot.
      const double pivotX = tile.flipH ? 1 - tile.frame.pivotX : tile.frame.pivotX;
      // Mirroring moves the pivot to the other side of the picture: 0.25 becomes 0.75.
      const double pivotY = tile.flipV ? 1 - tile.frame.pivotY : tile.frame.pivotY;
      // alignX counts from the left edge and alignY from the top. A 16 x 16 tile with a centred
      // pivot, alignX 0 and alignY 1 moves by (8, -8), up and right of its point.
      turned((pivotX - tile.alignX) * o.width, (1 - pivotY - tile.alignY) * o.height, px, py);
    } else if (o.shape == Object::Shape::Rectangle || o.shape == Object::Shape::Ellipse || o.shape == Object::Shape::Text) {
      // These shapes are stored by their corner but stand at their centre in the scene. A 32 x 16
      // rectangle at (100, 100) turned by 90 degrees has its centre at (92, 116). Points,
      // polylines and polygons keep their own point.
      turned(o.width / 2, o.height / 2, px, py);
    }
    po.worldX = WorldX(px + po.context.offsetX);
    po.worldY = WorldY(py + po.context.offsetY);
    // The object's own z comes first, then a template's depth if it is not 0; otherwise the
    // position has two numbers.
    const Property* zp = FindProperty(o.properties, "z");
    json position = {po.worldX, po.worldY};
    if (zp != nullptr && zp->value.is_number()) position.push_back(zp->value.get<double>());
    else if (isTemplate && TemplateDepth(klass) != 0) position.push_back(TemplateDepth(klass));
    object["transform"] = {{"position", position}};
    if (o.rotation != 0) object["transform"]["rotation"] = -o.rotation;

    // Shapes.
    const bool area = (o.shape == Object::Shape::Rectangle || o.shape == Object::Shape::Ellipse) && o.width > 0 && o.height > 0;
    // On a plain object or a component class the area becomes a trigger on the "Trigger" layer. On
    // a template just the size or radius is written, and whether it is a trigger is left to the
    // template.
    if (area) {
      const json size = {o.width / ppu_, o.height / ppu_};
      if (o.shape == Object::Shape::Ellipse) {
        json& c = components.Entry("CircleCollider2D", !isTemplate);
        // The circle fits the shorter side: an ellipse of 48 x 32 pixels at 16 pixels per unit
        // gets a radius of 1.
        c["radius"] = std::min(o.width, o.height) / 2 / ppu_;
        if (!isTemplate) c["isTrigger"] = true;
      } else {
        json& c = components.Entry("BoxCollider2D", !isTemplate);
        c["size"] = size;
        if (!isTemplate && !c.contains("isTrigger")) c["isTrigger"] = true;
      }
      if (!isTemplate) object["layer"] = "Trigger";
    }
    if (hasTile && !isTemplate) {
      json& s = components.Entry("SpriteRenderer");
      if (!tile.sprite.empty()) s["sprite"] = tile.sprite;
      // Diagonal flips turn the picture a quarter and mirror it (see docs/tiled.md).
      bool flipX = tile.flipH, flipY = tile.flipV;
      double quarter = 0;
      if (tile.flipD) {
        // A diagonal flip swaps the picture's axes, which flipX and flipY cannot express. With H
        // set the turn is -90, with V set it is 90; with both it is -90 plus flipX, and with
        // neither -90 plus flipY.
        quarter = (tile.flipH != tile.flipV) ? (tile.flipH ? -90 : 90) : -90;
        flipX = tile.flipH && tile.flipV;
        flipY = !tile.flipH && !tile.flipV;
      }
      if (flipX) s["flipX"] = true;
      if (flipY) s["flipY"] = true;
      // Replaces the rotation written earlier, so the object's own turn has to be added in again:
      // 30 degrees on the map with a quarter of -90 gives -120.
      if (quarter != 0) object["transform"]["rotation"] = -o.rotation + quarter;
      if (tile.frame.w > 0 && tile.frame.h > 0) {
        // Stretches the frame to the object's size. Scale works along the picture's own axes, so
        // after a quarter turn width and height trade places. A 16 x 16 frame drawn as 32 x 16,
        // with 16 pixels per unit on both sides, gets (2, 1), or (1, 2) when flipped diagonally.
        const double sx = (tile.flipD ? o.height : o.width) / ppu_ / (tile.frame.w / tile.frame.pixelsPerUnit);
        const double sy = (tile.flipD ? o.width : o.height) / ppu_ / (tile.frame.h / tile.frame.pixelsPerUnit);
        if (std::abs(sx - 1) > 1e-9 || std::abs(sy - 1) > 1e-9) object["transform"]["scale"] = {sx, sy};
      }
      const double* t = po.context.tint;
      const double alpha = t[3] * po.context.opacity;
      if (t[0] != 1 || t[1] != 1 || t[2] != 1 || alpha != 1) s["color"] = {t[0], t[1], t[2], alpha};
      if (!o.visible || !po.context.visible) s["enabled"] = false;
    }
    if (o.shape == Object::Shape::Text && !isTemplate) {
      json& t = components.Entry("TextRenderer");
      t["text"] = o.text;
      t["size"] = o.textSize / ppu_;
      t["box"] = {o.width / ppu_, o.height / ppu_};
      // Other alignments are not written, which leaves them to the component's default.
      if (o.textAlign == "center" || o.textAlign == "right") t["alignment"] = o.textAlign == "center" ? "Center" : "Right";
      const double* tint = po.context.tint;
      double rgba[4] = {0, 0, 0, 1};  // Tiled's default text colour is black
      // An empty colour skips the parsing and keeps the black set above.
      if (!o.textColor.empty() && !HexColor(SceneColor(o.textColor), rgba)) {
        Warn(place, "text colour '" + o.textColor + "' is not #rrggbb or #aarrggbb");
      }
      t["color"] = {rgba[0] * tint[0], rgba[1] * tint[1], rgba[2] * tint[2], rgba[3] * tint[3] * po.context.opacity};
      if (!o.visible || !po.context.visible) t["enabled"] = false;
    }

    // Properties: "Type.field" fields, then the class component's own fields, then object keys.
    std::set<std::string> setFields;
    // setFields records each field a property has set as "Type.field", so the points and the
    // background colour further down do not overwrite it.
    for (const Property& p : o.properties) {
      if (p.name == "z") continue;
      std::string type, field;
      const auto dot = p.name.find('.');
      if (dot != std::string::npos) {
        type = p.name.substr(0, dot);
        // Splits at the first dot; anything after a second dot stays part of the field name.
        field = p.name.substr(dot + 1);
      } else if (!klass.empty() && !isTemplate && FindField(klass, p.name) != nullptr) {
        // A bare name works for a component class alone, because a template's name is not a
        // component type to look fields up in. This test comes before the object keys, so a class
        // field called "tag" or "layer" wins over the key.
        type = klass;
        field = p.name;
      } else if (p.name == "tag" || p.name == "layer") {
        if (p.value.is_string()) object[p.name] = p.value;
        else Error(place + ", property '" + p.name + "'", "must be a string");
        continue;
      } else if (p.name == "active") {
        if (p.value.is_boolean()) object["active"] = p.value;
        else Error(place + ", property 'active'", "must be true or false");
        continue;
      } else {
        Warn(place + ", property '" + p.name + "'", "names no field; write it as Type.field");
        continue;
      }
      const std::string where = place + ", property '" + p.name + "'";
      if (!TypeRegistry::Instance().Has(type)) {
        Warn(where, "no component type '" + type + "'");
        continue;
      }
      if (field == "enabled") {
        if (p.value.is_boolean()) components.Entry(type)["enabled"] = p.value;
        else Error(where, "must be true or false");
        continue;
      }
      const FieldDesc* desc = FindField(type, field);
      // Fields that are not for tuning are reported as if they did not exist, so a map cannot set
      // them.
      if (desc == nullptr || desc->use != FieldUse::Tuning) {
        Warn(where, type + " has no field '" + field + "'");
        continue;
      }
      json value = FieldValue(*desc, p, po, where);
      // Null usually means there is nothing to write. A null object reference is kept because it
      // can mean "no object"; a bad id gives the same null, but its error already stops the load.
      if (value.is_null() && !(desc->kind == FieldKind::Object && p.type == "object")) continue;
      // Creates the entry when the class did not bring one, so a single property can add a
      // component to a plain object.
      components.Entry(type)[field] = std::move(value);
      setFields.insert(type + "." + field);
    }
    // A polyline or polygon feeds the first list of points its object follows.
    if (o.shape == Object::Shape::Polyline || o.shape == Object::Shape::Polygon) {
      bool fed = false;
      // Copies of the type names, because Entry below may grow components.list while this loop
      // runs. The class's types come first and so have first claim on the points.
      std::vector<std::string> types = classTypes;
      for (const auto& [t, j] : components.list) types.push_back(t);
      for (const std::string& t : types) {
        for (const FieldDesc& f : FieldsOf(t)) {
          if (fed || f.kind != FieldKind::Vec3List || f.use != FieldUse::Tuning) continue;
          // Set even when a property already filled the field; otherwise the points would slip
          // into the next list of the object.
          fed = true;
          if (setFields.count(t + "." + f.name) == 0) components.Entry(t)[f.name] = Waypoints(po, po.worldX, po.worldY);
        }
      }
      // A plain polygon is an area of its shape, as a plain rectangle is.
      if (!fed && klass.empty() && o.shape == Object::Shape::Polygon && o.points.size() >= 3) {
        json& c = components.Entry("PolygonCollider2D");
        c["points"] = Waypoints(po, po.worldX, po.worldY);
        c["isTrigger"] = true;
        // Properties have been read by now, unlike in the rectangle case, so a layer given in the
        // map must be kept.
        if (!object.contains("layer")) object["layer"] = "Trigger";
        fed = true;
      }
      if (!fed && !klass.empty()) Warn(place, "the " + std::string(o.shape == Object::Shape::Polyline ? "polyline" : "polygon") +
                                                    "'s points feed no field of its class");
    }
    // Runs after the properties because one of them can add the Camera. The first camera in map
    // order counts: it alone gets the map's background colour, unless its own property sets one.
    if (hasCamera_ == nullptr) {
      auto camera = std::find(classTypes.begin(), classTypes.end(), "Camera");
      if (camera != classTypes.end() || components.Has("Camera")) {
        hasCamera_ = &po;
        if (!map_.backgroundColor.empty()) {
          const std::string c = SceneColor(map_.backgroundColor);
          if (!c.empty() && setFields.count("Camera.backgroundColor") == 0) components.Entry("Camera")["backgroundColor"] = c;
        }
      }
    }
    // Filled in step with the components array, since TranslateError looks a type up by its index
    // there.
    std::vector<std::string> types;
    if (!components.list.empty()) {
      object["components"] = json::array();
      for (auto& [t, j] : components.list) {
        object["components"].push_back(std::move(j));
        types.push_back(t);
      }
    }
    Add(std::move(object), place, std::move(types));
  }

  // Does nothing once an object has brought a camera.
  void AddDefaultCamera() {
    if (hasCamera_ != nullptr) return;
    // Shows the map from its top-left corner.
    double left = 0, top = heightPx_;
    // Chunks of an infinite map may start left of or above the origin, so the corner is searched
    // for.
    if (map_.infinite) {
      for (const Entry& e : entries_) {
        if (e.tileLayer == nullptr) continue;
        for (const Chunk& c : e.tileLayer->chunks) {
          left = std::min(left, static_cast<double>(c.x) * map_.tileWidth);
          top = std::min(top, static_cast<double>(c.y) * map_.tileHeight);
        }
      }
      // Up to here top counted down in map pixels; this flips it to match the finite case. With
      // 16-pixel tiles, a height of 160 and a chunk at (-16, -16), left is -256 and top goes from
      // -256 to 416.
      top = heightPx_ - top;
    }
    const double h = kDefaultCameraSize;
    const double w = h * kDefaultViewAspect;
    json camera = {{"type", "Camera"}, {"orthographicSize", h}};
    const std::string c = SceneColor(map_.backgroundColor);
    if (!c.empty()) camera["backgroundColor"] = c;
    json object = {{"name", UniqueName("MainCamera", 0, "MainCamera")},
                   {"tag", "MainCamera"},
                   {"transform", {{"position", {left / ppu_ + w, top / ppu_ - h, -10.0}}}},
                   {"components", json::array({camera})}};
    Add(std::move(object), "the default camera", {"Camera"});
  }

  const Map& map_;
  SceneDocument& out_;
  // Must stay declared before tiles_, whose constructor is given this list; members are built in
  // order of declaration.
  std::vector<std::string> errors_;
  TileResolver tiles_;
  // Map pixels per world unit; the 1 is replaced in Run before a position is computed.
  double ppu_ = 1;
  double heightPx_ = 0;
  // In map order. Must not grow after Collect, because hasCamera_ and the builders' references
  // point into it.
  std::vector<Entry> entries_;
  // From the map's object id to the index in entries_. If an id is used twice the first object
  // keeps it.
  std::map<int, std::size_t> byId_;
  std::set<std::string> names_;
  // The first object with a camera, or null while there is none.
  const PlacedObject* hasCamera_ = nullptr;
};

}  // namespace

// Clears the output first, so nothing from an earlier map remains. If the returned list is not
// empty, the document is incomplete and must not be loaded.
std::vector<std::string> BuildSceneDocument(const Map& map, SceneDocument& out) {
  out = SceneDocument{};
  return Converter(map, out).Run();
}

// With objects[3] from "layer 'L', object 9" and Mover as its second component,
// "/objects/3/components/1/speed/0: bad" after the file name becomes "layer 'L', object 9,
// property 'Mover.speed': bad". An error that does not have this form is returned unchanged.
std::string TranslateError(const SceneDocument& doc, const std::string& error) {
  const std::string prefix = doc.file + ": /objects/";
  if (error.compare(0, prefix.size(), prefix) != 0) return error;
  std::size_t i = prefix.size();
  std::size_t n = 0;
  while (i < error.size() && std::isdigit(static_cast<unsigned char>(error[i]))) n = n * 10 + static_cast<std::size_t>(error[i++] - '0');
  // An index without an origin cannot be placed, so the loader's own text is kept.
  if (n >= doc.origins.size()) return error;
  const auto colon = error.find(": ", i);
  if (colon == std::string::npos) return error;
  const SceneDocument::Origin& origin = doc.origins[n];
  const std::string path = error.substr(i, colon - i);  // "/components/1/coinToAdd/0" or "/template"
  std::string where = origin.place;
  const std::string comps = "/components/";
  if (path.compare(0, comps.size(), comps) == 0) {
    std::size_t j = comps.size();
    std::size_t k = 0;
    while (j < path.size() && std::isdigit(static_cast<unsigned char>(path[j]))) k = k * 10 + static_cast<std::size_t>(path[j++] - '0');
    const std::string type = k < origin.componentTypes.size() ? origin.componentTypes[k] : "?";
    std::string field = j < path.size() ? path.substr(j + 1) : "";
    const auto slash = field.find('/');
    // Drops what follows the field, such as the index inside a list: "coinToAdd/0" is reported as
    // "coinToAdd".
    if (slash != std::string::npos) field = field.substr(0, slash);
    where += field.empty() || field == "type" ? ", component " + type : ", property '" + type + "." + field + "'";
  } else if (path == "/template") {
    where += ", class";
  } else if (!path.empty()) {
    where += ", " + path.substr(1);
  }
  return doc.file + ": " + where + error.substr(colon);
}

void ClearCaches() {
  ClearSheets();
  ClearTemplateInfo();
}

bool IsMapFile(const std::string& path) {
  // The length test comes first so that the start position cannot wrap around on a short path.
  // Case matters: "LEVEL.TMX" is not taken for a map.
  auto ends = [&](std::string_view e) { return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0; };
  return ends(".tmx") || ends(".tmj");
}

// The scene is handed to the loader after the map has been read and converted without errors, so a
// faulty map leaves it untouched.
LoadResult LoadTiledScene(Scene& scene, const std::string& path) {
  LoadResult result;
  Map map;
  if (!ReadMap(path, map, result.errors)) return result;
  SceneDocument doc;
  result.errors = BuildSceneDocument(map, doc);
  // Logged before the error check, so the warnings show up even when the conversion failed.
  for (const std::string& w : doc.warnings) LogWarning(w);
  if (!result.ok()) return result;
  LoadResult loaded = SceneLoader::LoadSceneJson(scene, doc.document, doc.file);
  // The loader names objects by their index in the generated document, which does not appear in
  // the map; the translation points at the layer and object id instead.
  for (std::string& e : loaded.errors) e = TranslateError(doc, e);
  return loaded;
}

}  // namespace engine::tiled
