// Reads Tiled maps, tilesets and templates from their XML (pugixml) or JSON (nlohmann) form into
// the plain description of tiled_map.h.

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/scene/asset_paths.h"
#include "engine/scene/tiled_map.h"

namespace engine::tiled {

using nlohmann::json;

namespace {

// Fills a Map from a file on disk. ReadMap resolves the path, checks that it lies under the assets
// folder and hands it to a Reader, which parses JSON or XML by extension and reads the header,
// then the tilesets, then the layers with their objects. The XML and JSON methods come in pairs
// that fill the same structures and share the tileset, template and size checks. Many problems are
// only recorded while reading goes on with a fallback, so one pass can report several; ReadMap
// returns false if the error list grew. Lookups for a finished map and the path helpers follow the
// Reader.
constexpr std::size_t kMaxErrors = 30;
// Groups are read by recursion, so this bounds the stack that XmlLayers and JsonLayers use. The
// map's own layers are at depth 0.
constexpr int kMaxGroupDepth = 32;
// Each JSON group costs two levels, its object and its layers list. The map, its list and a top
// layer take three, so a layer inside 30 groups sits at level 63.
constexpr int kMaxJsonDepth = 64;
// 4,194,304 cells, for example 2048 x 2048. At 4 bytes a gid that is 16 MiB of decoded data.
constexpr long long kMaxTilesPerLayer = 1 << 22;
// Counts the templates open at the same time: a ninth in one chain is refused even if no file
// repeats.
constexpr int kMaxTemplateDepth = 8;

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The extension alone decides the format, and case matters: "a.TMJ" is read as XML, as is every
// ending not listed here.
bool IsJsonFile(const std::string& path) {
  return EndsWith(path, ".tmj") || EndsWith(path, ".tsj") || EndsWith(path, ".tj") || EndsWith(path, ".json");
}

// ok tells an empty file from one that cannot be opened, as both return "". Binary mode keeps the
// bytes as they are, so the offset in an XML error matches the file.
std::string ReadText(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  if (ok) text << in.rdbuf();
  return text.str();
}

// Deeply nested JSON would exhaust the stack of a recursive parser; maps never nest deeply.
bool JsonTooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so that an escaped quote does not end the string.
      // Brackets inside strings must not count as nesting.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Accepts the whole text or nothing: "12px" fails because ptr stops before end. Unlike strtod,
// from_chars does not depend on the locale, but it also refuses leading spaces and '+', hence the
// stripping.
bool ParseDouble(std::string_view text, double& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars also reads "inf" and "nan", so the finite check is what keeps them out of the map.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// What one reading pass shares: the map being filled, the errors, and caches of files read.
struct Reader {
  // Both references belong to the caller of ReadMap, so a Reader must not outlive that call.
  Map& map;
  std::vector<std::string>& errors;
  // Keyed by resolved path, so different spellings of one file share an entry. A null entry marks
  // a file that failed to read.
  std::map<std::string, std::shared_ptr<Tileset>> tilesetFiles;
  // The templates being read right now, outermost first; Template uses it to find loops and to
  // print the chain.
  std::vector<std::string> templateStack;

  void Error(const std::string& file, const std::string& place, const std::string& what) {
    // Once the list holds kMaxErrors entries, further messages are dropped, so a badly broken file
    // does not flood it.
    if (errors.size() < kMaxErrors) errors.push_back(AssetRelative(file) + ": " + (place.empty() ? "" : place + ": ") + what);
  }

  // ---- XML ----
  double Number(const std::string& file, const std::string& place, const pugi::xml_node& node, const char* name,
                double fallback) {
    // A missing attribute quietly gives the fallback, while one that is present but not a number,
    // even an empty one, is recorded as an error and gives the fallback too.
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    double v = 0;
    if (!ParseDouble(a.value(), v)) {
      Error(file, place, std::string(name) + " is '" + a.value() + "', not a number");
      return fallback;
    }
    return v;
  }
  // Reads through Number, so "1e3" is accepted as 1000, while "1.5" is an error and gives the
  // fallback.
  int Int(const std::string& file, const std::string& place, const pugi::xml_node& node, const char* name, int fallback) {
    const double v = Number(file, place, node, name, fallback);
    if (v != static_cast<double>(static_cast<long long>(v)) || v < INT_MIN || v > INT_MAX) {
      Error(file, place, std::string(name) + " must be a whole number");
      return fallback;
    }
    return static_cast<int>(v);
  }

  // Calls itself for class properties, whose members sit in a <properties> element inside the
  // property.
  Properties XmlProperties(const std::string& file, const std::string& place, const pugi::xml_node& node) {
    Properties list;
    for (pugi::xml_node p : node.child("properties").children("property")) {
      Property prop;
      prop.name = p.attribute("name").value();
      prop.type = p.attribute("type") ? p.attribute("type").value() : "string";
      prop.propertyType = p.attribute("propertytype").value();
      const std::string where = place + (place.empty() ? "" : ", ") + "property '" + prop.name + "'";
      // Without a value attribute the text comes from the element's body, which is where Tiled
      // puts strings of several lines.
      const std::string text = p.attribute("value") ? p.attribute("value").value() : p.text().get();
      prop.value = PropertyValue(file, where, prop.type, text);
      if (prop.type == "class") {
        json members = json::object();
        // Only name and value of a member survive; its type and propertyType are lost. If two
        // members share a name, the later one wins.
        for (const Property& m : XmlProperties(file, where, p)) members[m.name] = m.value;
        prop.value = members;
      }
      list.push_back(std::move(prop));
    }
    return list;
  }

  // Turns XML text into the JSON value that the same property would have in a .tmj file, so users
  // of Property need not know which form was read.
  json PropertyValue(const std::string& file, const std::string& place, const std::string& type, const std::string& text) {
    if (type == "int" || type == "object") {
      double v = 0;
      // An empty value counts as 0 here, although ParseDouble itself refuses empty text.
      if (!ParseDouble(text.empty() ? "0" : text, v) || v != static_cast<double>(static_cast<long long>(v))) {
        Error(file, place, "'" + text + "' is not a whole number");
        return 0;
      }
      return static_cast<long long>(v);
    }
    if (type == "float") {
      double v = 0;
      if (!ParseDouble(text.empty() ? "0" : text, v)) {
        Error(file, place, "'" + text + "' is not a number");
        return 0.0;
      }
      return v;
    }
    if (type == "bool") {
      // Any other text is recorded as an error and then counts as false.
      if (text != "true" && text != "false") Error(file, place, "'" + text + "' is not true or false");
      return text == "true";
    }
    // For "class" this text is only a placeholder; XmlProperties replaces it with an object of the
    // members.
    if (type == "string" || type == "color" || type == "file" || type == "class") return text;
    Error(file, place, "unknown property type '" + type + "'");
    return text;
  }

  // Serves both embedded tilesets and .tsx files. It leaves firstGid alone, because that belongs
  // to the map or template that uses the tileset; TilesetEntry sets it.
  void XmlTilesetBody(const std::string& file, const pugi::xml_node& node, Tileset& ts) {
    const std::string place = "tileset '" + std::string(node.attribute("name").value()) + "'";
    ts.file = file;
    ts.name = node.attribute("name").value();
    ts.tileWidth = Int(file, place, node, "tilewidth", 0);
    ts.tileHeight = Int(file, place, node, "tileheight", 0);
    ts.spacing = Int(file, place, node, "spacing", 0);
    ts.margin = Int(file, place, node, "margin", 0);
    ts.columns = Int(file, place, node, "columns", 0);
    ts.tileCount = Int(file, place, node, "tilecount", 0);
    ts.objectAlignment = node.attribute("objectalignment").value();
    ts.properties = XmlProperties(file, place, node);
    if (pugi::xml_node image = node.child("image")) {
      ts.image = Image(file, place, image.attribute("source").value());
      ts.imageWidth = Int(file, place, image, "width", 0);
      ts.imageHeight = Int(file, place, image, "height", 0);
    }
    // Only tiles with a <tile> element get an entry, so ts.tiles may be shorter than tileCount and
    // its positions are not tile ids.
    for (pugi::xml_node t : node.children("tile")) {
      Tile tile;
      tile.id = Int(file, place, t, "id", 0);
      const std::string where = place + ", tile " + std::to_string(tile.id);
      // Both attribute names are accepted, and class wins if a tile has both.
      tile.klass = t.attribute("class") ? t.attribute("class").value() : t.attribute("type").value();
      tile.properties = XmlProperties(file, where, t);
      if (pugi::xml_node image = t.child("image")) {
        tile.image = Image(file, where, image.attribute("source").value());
        tile.imageWidth = Int(file, where, image, "width", 0);
        tile.imageHeight = Int(file, where, image, "height", 0);
      }
      ts.tiles.push_back(std::move(tile));
    }
    CheckTileset(file, place, ts);
  }

  // source is relative to file, the one that names the image, so a tileset's picture is found next
  // to the tileset and not next to the map. Returns "" after recording an error.
  std::string Image(const std::string& file, const std::string& place, const std::string& source) {
    if (source.empty()) {
      Error(file, place, "an image without a source");
      return "";
    }
    std::string why;
    std::string path = ResolveInAssets(file, source, why);
    if (path.empty()) Error(file, place, "image " + why);
    return path;
  }

  // Shared end of both tileset readers. It reports bad sizes and then derives columns and
  // tileCount where the file leaves them out, so it must run after the image size and the tiles
  // are read.
  void CheckTileset(const std::string& file, const std::string& place, Tileset& ts) {
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0) Error(file, place, "tile width and height must be above 0");
    if (ts.spacing < 0 || ts.margin < 0) Error(file, place, "spacing and margin cannot be negative");
    if (!ts.image.empty() && ts.columns <= 0 && ts.tileWidth > 0) {
      // n columns take 2 * margin + n * tileWidth + (n - 1) * spacing pixels. Adding one spacing
      // makes that divide evenly: width 273, margin 1, spacing 1 and tiles of 16 give 272 / 17 =
      // 16. A partial column is dropped.
      ts.columns = (ts.imageWidth - 2 * ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing);
    }
    if (ts.tileCount < 0 || ts.tileCount > (1 << 20)) Error(file, place, "tile count out of range");
    if (ts.tileCount == 0 && !ts.image.empty() && ts.tileHeight > 0) {
      ts.tileCount = ts.columns * std::max(0, (ts.imageHeight - 2 * ts.margin + ts.spacing) / (ts.tileHeight + ts.spacing));
    }
    // With no count given or derived, the highest listed id sets it: ids 0, 3 and 7 give 8.
    // TilesetFor uses the count as its upper limit.
    if (ts.tileCount == 0) {
      for (const Tile& t : ts.tiles) ts.tileCount = std::max(ts.tileCount, t.id + 1);
    }
  }

  // ---- JSON ----
  template <class T>
  bool JsonNumber(const std::string& file, const std::string& place, const json& j, const char* key, T& out) {
    // Whenever this returns false, out keeps its old value. Callers rely on that: the member's
    // default, or the value taken from a template, stays in place without an explicit fallback.
    if (!j.contains(key)) return false;
    const json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
      Error(file, place, std::string(key) + " must be a number");
      return false;
    }
    // Only integer targets need a whole number within int range; for a double the finite check
    // above is enough.
    if constexpr (std::is_integral_v<T>) {
      const double d = v.get<double>();
      if (d != static_cast<double>(static_cast<long long>(d)) || d < INT_MIN || d > INT_MAX) {
        Error(file, place, std::string(key) + " must be a whole number");
        return false;
      }
    }
    out = v.get<T>();
    return true;
  }
  std::string JsonString(const std::string& file, const std::string& place, const json& j, const char* key) {
    // The contains test must come first, since operator[] on a const json object may not be given
    // a missing key.
    if (!j.contains(key)) return "";
    if (!j[key].is_string()) {
      Error(file, place, std::string(key) + " must be a string");
      return "";
    }
    return j[key].get<std::string>();
  }
  bool JsonBool(const std::string& file, const std::string& place, const json& j, const char* key, bool fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) {
      Error(file, place, std::string(key) + " must be true or false");
      return fallback;
    }
    return j[key].get<bool>();
  }

  // JSON values already have a type, so they are checked against the declared one and stored
  // unchanged. A property that does not fit is recorded and left out, while the others are still
  // read.
  Properties JsonProperties(const std::string& file, const std::string& place, const json& j) {
    Properties list;
    if (!j.contains("properties")) return list;
    const json& ps = j["properties"];
    if (!ps.is_array()) {
      Error(file, place, "properties must be a list");
      return list;
    }
    for (const json& p : ps) {
      if (!p.is_object()) {
        Error(file, place, "a property must be an object");
        continue;
      }
      Property prop;
      prop.name = JsonString(file, place, p, "name");
      prop.type = p.contains("type") ? JsonString(file, place, p, "type") : "string";
      prop.propertyType = JsonString(file, place, p, "propertytype");
      const std::string where = place + (place.empty() ? "" : ", ") + "property '" + prop.name + "'";
      const json value = p.value("value", json());
      // An int must be written as an integer, so 3.0 does not fit, while a float also takes 3.
      // Every type not named here, such as color or file, has to be a string. Class members are
      // kept as they stand.
      const bool fits = prop.type == "int" || prop.type == "object"
                            ? value.is_number_integer()
                            : prop.type == "float" ? value.is_number()
                            : prop.type == "bool"  ? value.is_boolean()
                            : prop.type == "class" ? value.is_object()
                                                   : value.is_string();
      if (!fits) {
        Error(file, where, "the value does not fit type '" + prop.type + "'");
        continue;
      }
      prop.value = value;
      list.push_back(std::move(prop));
    }
    return list;
  }

  // The counterpart of XmlTilesetBody. Numbers that are absent keep the Tileset's defaults, which
  // CheckTileset then tests or fills in.
  void JsonTilesetBody(const std::string& file, const json& j, Tileset& ts) {
    const std::string place = "tileset '" + (j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "") + "'";
    ts.file = file;
    ts.name = JsonString(file, place, j, "name");
    JsonNumber(file, place, j, "tilewidth", ts.tileWidth);
    JsonNumber(file, place, j, "tileheight", ts.tileHeight);
    JsonNumber(file, place, j, "spacing", ts.spacing);
    JsonNumber(file, place, j, "margin", ts.margin);
    JsonNumber(file, place, j, "columns", ts.columns);
    JsonNumber(file, place, j, "tilecount", ts.tileCount);
    ts.objectAlignment = JsonString(file, place, j, "objectalignment");
    ts.properties = JsonProperties(file, place, j);
    if (j.contains("image")) {
      ts.image = Image(file, place, JsonString(file, place, j, "image"));
      JsonNumber(file, place, j, "imagewidth", ts.imageWidth);
      JsonNumber(file, place, j, "imageheight", ts.imageHeight);
    }
    if (j.contains("tiles")) {
      if (!j["tiles"].is_array()) Error(file, place, "tiles must be a list");
      // The conditional yields a temporary list, which the range-for keeps alive for the whole
      // loop. With a wrong type the loop runs over an empty list.
      for (const json& t : j["tiles"].is_array() ? j["tiles"] : json::array()) {
        if (!t.is_object()) continue;
        Tile tile;
        JsonNumber(file, place, t, "id", tile.id);
        const std::string where = place + ", tile " + std::to_string(tile.id);
        tile.klass = t.contains("class") ? JsonString(file, where, t, "class") : JsonString(file, where, t, "type");
        tile.properties = JsonProperties(file, where, t);
        if (t.contains("image")) {
          tile.image = Image(file, where, JsonString(file, where, t, "image"));
          JsonNumber(file, where, t, "imagewidth", tile.imageWidth);
          JsonNumber(file, where, t, "imageheight", tile.imageHeight);
        }
        ts.tiles.push_back(std::move(tile));
      }
    }
    CheckTileset(file, place, ts);
  }

  // ---- files ----
  // Parses an XML or JSON file; on failure records the error and returns false.
  bool ParseFile(const std::string& path, pugi::xml_document& xml, json& doc) {
    // Exactly one of xml and doc is filled, chosen by IsJsonFile; callers must ask the same
    // question again to know which one to use.
    bool ok = false;
    const std::string text = ReadText(path, ok);
    if (!ok) {
      Error(path, "", "cannot read the file");
      return false;
    }
    if (IsJsonFile(path)) {
      if (JsonTooDeep(text)) {
        Error(path, "", "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        return false;
      }
      // The last argument turns exceptions off, so a syntax error gives a discarded value instead
      // of a throw.
      doc = json::parse(text, nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) {
        Error(path, "", "not a valid JSON object");
        return false;
      }
      return true;
    }
    // load_buffer works on a copy of the text, so the document stays valid after text goes out of
    // scope.
    const pugi::xml_parse_result r = xml.load_buffer(text.data(), text.size());
    if (!r) {
      Error(path, "byte " + std::to_string(r.offset), std::string("not valid XML (") + r.description() + ")");
      return false;
    }
    return true;
  }

  // Returns the tileset shared by everyone who names this file, or null after an error. Callers
  // must not change it; TilesetEntry makes a copy.
  std::shared_ptr<Tileset> ExternalTileset(const std::string& from, const std::string& place, const std::string& source) {
    std::string why;
    const std::string path = ResolveInAssets(from, source, why);
    if (path.empty()) {
      Error(from, place, "tileset " + why);
      return nullptr;
    }
    auto cached = tilesetFiles.find(path);
    if (cached != tilesetFiles.end()) return cached->second;
    auto ts = std::make_shared<Tileset>();
    pugi::xml_document xml;
    json doc;
    if (!ParseFile(path, xml, doc)) {
      // Remembering the failure means the file is read and reported once, even if many maps or
      // templates entries name it.
      tilesetFiles[path] = nullptr;
      return nullptr;
    }
    if (IsJsonFile(path)) {
      JsonTilesetBody(path, doc, *ts);
    } else if (pugi::xml_node node = xml.child("tileset")) {
      XmlTilesetBody(path, node, *ts);
    } else {
      Error(path, "", "holds no <tileset>");
      ts = nullptr;
    }
    tilesetFiles[path] = ts;
    return ts;
  }

  // A tileset entry of a map or template: embedded, or a source file.
  std::unique_ptr<Tileset> TilesetEntry(const std::string& file, int firstGid, const std::string& source,
                                        const pugi::xml_node* xmlNode, const json* jsonNode) {
    const std::string place = "tileset at gid " + std::to_string(firstGid);
    // gid 0 stands for an empty cell, so no tileset can start there. A map entry without firstgid
    // arrives as 0 and ends here.
    if (firstGid < 1) {
      Error(file, place, "firstgid must be 1 or more");
      return nullptr;
    }
    std::unique_ptr<Tileset> ts;
    // A source wins over embedded data. With an empty source, the caller must pass exactly one of
    // xmlNode and jsonNode.
    if (!source.empty()) {
      auto shared = ExternalTileset(file, place, source);
      if (!shared) return nullptr;
      // A copy is needed because firstGid differs from user to user, while the cached tileset is
      // shared.
      ts = std::make_unique<Tileset>(*shared);
    } else {
      ts = std::make_unique<Tileset>();
      if (xmlNode != nullptr) XmlTilesetBody(file, *xmlNode, *ts);
      else JsonTilesetBody(file, *jsonNode, *ts);
    }
    ts->firstGid = firstGid;
    return ts;
  }

  // ---- templates ----
  struct TemplateFile {
    // The template's object with any parent template already applied, ready to be copied into each
    // instance.
    Object object;
    std::unique_ptr<Tileset> tileset;
    bool ok = false;
  };
  // Keyed by resolved path, and holding only templates that were read successfully.
  std::map<std::string, std::shared_ptr<TemplateFile>> templates;

  // Reads a template file, or takes it from the cache. An object in it may name another template,
  // so this can come back here through XmlObject or JsonObject and ApplyTemplate.
  std::shared_ptr<TemplateFile> Template(const std::string& from, const std::string& place, const std::string& source) {
    std::string why;
    const std::string path = ResolveInAssets(from, source, why);
    if (path.empty()) {
      Error(from, place, "template " + why);
      return nullptr;
    }
    // This test uses templateStack and not the cache, because a template is cached only when
    // finished. If a.tx names b.tx and b.tx names a.tx, the second visit to a.tx is caught here;
    // without it the recursion would go on.
    if (std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end() ||
        static_cast<int>(templateStack.size()) >= kMaxTemplateDepth) {
      std::string chain;
      for (const std::string& t : templateStack) chain += AssetRelative(t) + " -> ";
      Error(from, place, "template loop: " + chain + AssetRelative(path));
      return nullptr;
    }
    auto cached = templates.find(path);
    if (cached != templates.end()) return cached->second;
    auto t = std::make_shared<TemplateFile>();
    pugi::xml_document xml;
    json doc;
    if (!ParseFile(path, xml, doc)) return nullptr;
    // Pushed only after the file has parsed, and nothing between here and pop_back returns, so the
    // stack stays balanced.
    templateStack.push_back(path);
    if (IsJsonFile(path)) {
      if (doc.contains("tileset") && doc["tileset"].is_object()) {
        const json& tsj = doc["tileset"];
        // A template numbers its gids on its own, and a missing firstgid means 1 here, whereas in
        // a map it is an error.
        int first = 1;
        JsonNumber(path, "tileset", tsj, "firstgid", first);
        t->tileset = TilesetEntry(path, first, JsonString(path, "tileset", tsj, "source"), nullptr, &tsj);
      }
      if (doc.contains("object") && doc["object"].is_object()) {
        t->ok = JsonObject(path, "template", doc["object"], t->object);
      } else {
        Error(path, "", "a template holds one \"object\"");
      }
    } else {
      pugi::xml_node root = xml.child("template");
      if (pugi::xml_node tsx = root.child("tileset")) {
        t->tileset = TilesetEntry(path, Int(path, "tileset", tsx, "firstgid", 1), tsx.attribute("source").value(), &tsx,
                                  nullptr);
      }
      if (pugi::xml_node o = root.child("object")) t->ok = XmlObject(path, "template", o, t->object);
      else Error(path, "", "a template holds one <object>");
    }
    templateStack.pop_back();
    // ok stays false when the object is missing or could not be read, even if the tileset was
    // fine.
    if (!t->ok) return nullptr;
    templates[path] = t;
    return t;
  }

  // Starts obj from its template, if it names one.
  bool ApplyTemplate(const std::string& file, const std::string& place, const std::string& source, Object& obj) {
    auto t = Template(file, place, source);
    if (!t) return false;
    // The assignment below replaces the whole object, so the instance's own id has to be saved and
    // put back.
    const int id = obj.id;
    obj = t->object;
    obj.id = id;
    if (t->tileset && t->object.gid != 0) {
      // The map owns this copy, so the pointer outlives the Reader and its template cache. Holding
      // tilesets by unique_ptr also keeps the address fixed when the vector grows.
      map.templateTilesets.push_back(std::make_unique<Tileset>(*t->tileset));
      obj.templateTileset = map.templateTilesets.back().get();
    }
    return true;
  }

  // The template is applied first and the attributes present on the node then override it, which
  // is why each read below uses obj's current value as its fallback. Returns false only for a
  // failed template or a bad point; a bad number is recorded but the object is kept.
  bool XmlObject(const std::string& file, const std::string& layerPlace, const pugi::xml_node& node, Object& obj) {
    const int id = Int(file, layerPlace, node, "id", 0);
    const std::string place = layerPlace + ", object " + std::to_string(id);
    if (pugi::xml_attribute t = node.attribute("template")) {
      obj.id = id;
      if (!ApplyTemplate(file, place, t.value(), obj)) return false;
    }
    obj.id = id;
    if (node.attribute("name")) obj.name = node.attribute("name").value();
    if (node.attribute("class")) obj.klass = node.attribute("class").value();
    else if (node.attribute("type")) obj.klass = node.attribute("type").value();
    obj.x = Number(file, place, node, "x", obj.x);
    obj.y = Number(file, place, node, "y", obj.y);
    obj.width = Number(file, place, node, "width", obj.width);
    obj.height = Number(file, place, node, "height", obj.height);
    obj.rotation = Number(file, place, node, "rotation", obj.rotation);
    // XML writes this flag as 0 or 1, where JSON has a boolean.
    obj.visible = Int(file, place, node, "visible", obj.visible ? 1 : 0) != 0;
    if (node.attribute("gid")) {
      // A gid with flip bits can exceed the range of int, so it is read as a double, which holds
      // every 32-bit value exactly.
      const double g = Number(file, place, node, "gid", 0);
      if (g < 0 || g > 4294967295.0) Error(file, place, "gid out of range");
      else obj.gid = static_cast<std::uint32_t>(g);
      // A gid written on the object itself counts in the numbering of the file being read, so the
      // tileset that came with the template no longer applies.
      obj.templateTileset = nullptr;
    }
    // The checks run from here down and the last match wins, so a shape element overrides the Tile
    // shape set by a gid.
    if (obj.gid != 0) obj.shape = Object::Shape::Tile;
    if (node.child("point")) obj.shape = Object::Shape::Point;
    if (node.child("ellipse")) obj.shape = Object::Shape::Ellipse;
    for (const char* kind : {"polygon", "polyline"}) {
      pugi::xml_node poly = node.child(kind);
      if (!poly) continue;
      // The fifth letter tells the two apart: 'g' in "polygon", 'l' in "polyline".
      obj.shape = kind[4] == 'g' ? Object::Shape::Polygon : Object::Shape::Polyline;
      // Points from a template are replaced, not extended.
      obj.points.clear();
      std::istringstream in(poly.attribute("points").value());
      std::string pair;
      // Pairs are split at white space, as in "0,0 16,0 16,8". In "1,2,3" the part after the first
      // comma is "2,3", which ParseDouble refuses.
      while (in >> pair) {
        const auto comma = pair.find(',');
        Point p;
        if (comma == std::string::npos || !ParseDouble(std::string_view(pair).substr(0, comma), p.x) ||
            !ParseDouble(std::string_view(pair).substr(comma + 1), p.y)) {
          Error(file, place, std::string(kind) + " point '" + pair + "' is not x,y");
          return false;
        }
        obj.points.push_back(p);
      }
    }
    if (pugi::xml_node text = node.child("text")) {
      obj.shape = Object::Shape::Text;
      obj.text = text.text().get();
      obj.textColor = text.attribute("color").value();
      obj.textSize = Int(file, place, text, "pixelsize", 16);
      obj.textAlign = text.attribute("halign").value();
    }
    // Runs after the template has been applied, so that the object's own properties replace those
    // of the same name and the others stay.
    MergeProperties(obj.properties, XmlProperties(file, place, node));
    return true;
  }

  // Follows the same order as XmlObject: template first, then the keys that are present.
  // JsonNumber leaves absent ones at the template's value.
  bool JsonObject(const std::string& file, const std::string& layerPlace, const json& j, Object& obj) {
    int id = 0;
    JsonNumber(file, layerPlace, j, "id", id);
    const std::string place = layerPlace + ", object " + std::to_string(id);
    if (j.contains("template")) {
      obj.id = id;
      if (!ApplyTemplate(file, place, JsonString(file, place, j, "template"), obj)) return false;
    }
    obj.id = id;
    if (j.contains("name")) obj.name = JsonString(file, place, j, "name");
    if (j.contains("class")) obj.klass = JsonString(file, place, j, "class");
    else if (j.contains("type")) obj.klass = JsonString(file, place, j, "type");
    JsonNumber(file, place, j, "x", obj.x);
    JsonNumber(file, place, j, "y", obj.y);
    JsonNumber(file, place, j, "width", obj.width);
    JsonNumber(file, place, j, "height", obj.height);
    JsonNumber(file, place, j, "rotation", obj.rotation);
    obj.visible = JsonBool(file, place, j, "visible", obj.visible);
    if (j.contains("gid")) {
      double g = 0;
      JsonNumber(file, place, j, "gid", g);
      // The range tests must come before the cast, since converting an out-of-range double to
      // uint32_t is undefined. The last test refuses fractions such as 5.5.
      if (g < 0 || g > 4294967295.0 || g != static_cast<double>(static_cast<std::uint32_t>(g))) Error(file, place, "gid out of range");
      else obj.gid = static_cast<std::uint32_t>(g);
      obj.templateTileset = nullptr;
    }
    if (obj.gid != 0) obj.shape = Object::Shape::Tile;
    if (JsonBool(file, place, j, "point", false)) obj.shape = Object::Shape::Point;
    if (JsonBool(file, place, j, "ellipse", false)) obj.shape = Object::Shape::Ellipse;
    for (const char* kind : {"polygon", "polyline"}) {
      if (!j.contains(kind)) continue;
      obj.shape = kind[4] == 'g' ? Object::Shape::Polygon : Object::Shape::Polyline;
      obj.points.clear();
      const json& list = j[kind];
      bool good = list.is_array();
      for (const json& p : good ? list : json::array()) {
        // One malformed point rejects the whole object, since a shape with a point left out would
        // be a different shape.
        if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() || !p["y"].is_number()) {
          good = false;
          break;
        }
        obj.points.push_back({p["x"].get<double>(), p["y"].get<double>()});
      }
      if (!good) {
        Error(file, place, std::string(kind) + " must be a list of {\"x\", \"y\"} points");
        return false;
      }
    }
    if (j.contains("text") && j["text"].is_object()) {
      obj.shape = Object::Shape::Text;
      const json& t = j["text"];
      obj.text = JsonString(file, place, t, "text");
      obj.textColor = JsonString(file, place, t, "color");
      JsonNumber(file, place, t, "pixelsize", obj.textSize);
      obj.textAlign = JsonString(file, place, t, "halign");
    }
    MergeProperties(obj.properties, JsonProperties(file, place, j));
    return true;
  }

  // ---- layers ----
  std::string LayerPlace(const std::string& name) { return "layer '" + name + "'"; }

  // Takes long long so that the product of two int sizes cannot overflow before it is compared.
  // 2048 x 2048 just passes; 2049 x 2048 does not.
  bool TileCount(const std::string& file, const std::string& place, long long w, long long h) {
    if (w <= 0 || h <= 0 || w * h > kMaxTilesPerLayer) {
      Error(file, place, "size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range");
      return false;
    }
    return true;
  }

  // data carries the encoding and compression, node the cells. For a finite map both are the
  // <data> element; for an infinite one node is a <chunk> in it. The chunk's width and height must
  // be set before the call.
  void XmlChunk(const std::string& file, const std::string& place, const pugi::xml_node& data, const pugi::xml_node& node,
                Chunk& chunk) {
    // Tested before count is computed, so a negative size never becomes a huge unsigned number and
    // the decoder is not asked for an oversized buffer.
    if (!TileCount(file, place, chunk.width, chunk.height)) return;
    const std::size_t count = static_cast<std::size_t>(chunk.width) * static_cast<std::size_t>(chunk.height);
    const std::string encoding = data.attribute("encoding").value();
    if (encoding.empty()) {
      // The old form: one <tile gid=".."/> per cell.
      for (pugi::xml_node t : node.children("tile")) {
        const double g = Number(file, place, t, "gid", 0);
        chunk.gids.push_back(g < 0 || g > 4294967295.0 ? 0 : static_cast<std::uint32_t>(g));
      }
      if (chunk.gids.size() != count) {
        Error(file, place, "has " + std::to_string(chunk.gids.size()) + " tiles, needs " + std::to_string(count));
      }
      return;
    }
    const std::string problem = DecodeTileData(node.text().get(), encoding, data.attribute("compression").value(), count, chunk.gids);
    if (!problem.empty()) Error(file, place, problem);
  }

  // Appends the layers under parent in file order, going down into groups. A layer with errors is
  // still appended, so the ones after it are read and checked too.
  void XmlLayers(const std::string& file, const pugi::xml_node& parent, std::vector<Layer>& out, int depth) {
    if (depth > kMaxGroupDepth) {
      Error(file, "", "groups nest more than " + std::to_string(kMaxGroupDepth) + " deep");
      return;
    }
    for (pugi::xml_node node : parent.children()) {
      const std::string kind = node.name();
      Layer layer;
      // The children of <map> also include tilesets and properties, so elements of other kinds are
      // skipped without an error.
      if (kind == "layer") layer.kind = Layer::Kind::Tiles;
      else if (kind == "objectgroup") layer.kind = Layer::Kind::Objects;
      else if (kind == "imagelayer") layer.kind = Layer::Kind::Image;
      else if (kind == "group") layer.kind = Layer::Kind::Group;
      else continue;
      layer.name = node.attribute("name").value();
      const std::string place = LayerPlace(layer.name);
      layer.id = Int(file, place, node, "id", 0);
      layer.klass = node.attribute("class").value();
      layer.offsetX = Number(file, place, node, "offsetx", 0);
      layer.offsetY = Number(file, place, node, "offsety", 0);
      layer.opacity = Number(file, place, node, "opacity", 1);
      layer.parallaxX = Number(file, place, node, "parallaxx", 1);
      layer.parallaxY = Number(file, place, node, "parallaxy", 1);
      layer.visible = Int(file, place, node, "visible", 1) != 0;
      layer.tint = node.attribute("tintcolor").value();
      layer.properties = XmlProperties(file, place, node);
      if (layer.kind == Layer::Kind::Tiles) {
        pugi::xml_node data = node.child("data");
        if (!data) {
          Error(file, place, "a tile layer without <data>");
        } else if (data.child("chunk")) {
          // Chunks carry their own position and size, and the position may be negative. Each
          // becomes a separate Chunk, with its place in the error text.
          for (pugi::xml_node c : data.children("chunk")) {
            Chunk chunk;
            chunk.x = Int(file, place, c, "x", 0);
            chunk.y = Int(file, place, c, "y", 0);
            chunk.width = Int(file, place, c, "width", 0);
            chunk.height = Int(file, place, c, "height", 0);
            XmlChunk(file, place + ", chunk at " + std::to_string(chunk.x) + "," + std::to_string(chunk.y), data, c, chunk);
            layer.chunks.push_back(std::move(chunk));
          }
        } else {
          // A finite layer becomes a single chunk at 0,0 that covers the layer, so later code can
          // treat both kinds of map alike.
          Chunk chunk;
          chunk.width = Int(file, place, node, "width", 0);
          chunk.height = Int(file, place, node, "height", 0);
          XmlChunk(file, place, data, data, chunk);
          layer.chunks.push_back(std::move(chunk));
        }
      } else if (layer.kind == Layer::Kind::Objects) {
        for (pugi::xml_node o : node.children("object")) {
          Object obj;
          // An object that could not be read is left out, while its siblings are still read.
          if (XmlObject(file, place, o, obj)) layer.objects.push_back(std::move(obj));
        }
      } else if (layer.kind == Layer::Kind::Image) {
        if (pugi::xml_node image = node.child("image")) {
          layer.image = Image(file, place, image.attribute("source").value());
          layer.imageWidth = Int(file, place, image, "width", 0);
          layer.imageHeight = Int(file, place, image, "height", 0);
        }
      } else {
        XmlLayers(file, node, layer.layers, depth + 1);
      }
      out.push_back(std::move(layer));
    }
  }

  // The counterpart of XmlChunk: node holds the cells and may be the layer itself or one of its
  // chunks, while encoding and compression are read from layer in both cases.
  void JsonChunk(const std::string& file, const std::string& place, const json& layer, const json& node, Chunk& chunk) {
    if (!TileCount(file, place, chunk.width, chunk.height)) return;
    const std::size_t count = static_cast<std::size_t>(chunk.width) * static_cast<std::size_t>(chunk.height);
    if (!node.contains("data")) {
      Error(file, place, "no \"data\"");
      return;
    }
    const json& data = node["data"];
    if (data.is_array()) {
      for (const json& g : data) {
        // The JSON parser stores whole numbers from 0 up as unsigned, so this turns away negative
        // numbers, fractions and other types. Flip bits fit, as the full 32-bit range is allowed.
        if (!g.is_number_unsigned() || g.get<std::uint64_t>() > 0xffffffffull) {
          Error(file, place, "data holds " + g.dump() + ", not a gid");
          return;
        }
        chunk.gids.push_back(g.get<std::uint32_t>());
      }
      if (chunk.gids.size() != count) {
        Error(file, place, "data has " + std::to_string(chunk.gids.size()) + " gids, needs " + std::to_string(count));
      }
      return;
    }
    if (!data.is_string()) {
      Error(file, place, "data must be a list of gids or a base64 string");
      return;
    }
    const std::string problem =
        DecodeTileData(data.get<std::string>(), layer.value("encoding", std::string("base64")),
                       layer.value("compression", std::string()), count, chunk.gids);
    if (!problem.empty()) Error(file, place, problem);
  }

  // parent is the map or a group, as both keep their children under "layers". A missing list is no
  // error and simply means no layers.
  void JsonLayers(const std::string& file, const json& parent, std::vector<Layer>& out, int depth) {
    if (depth > kMaxGroupDepth) {
      Error(file, "", "groups nest more than " + std::to_string(kMaxGroupDepth) + " deep");
      return;
    }
    if (!parent.contains("layers")) return;
    if (!parent["layers"].is_array()) {
      Error(file, "", "layers must be a list");
      return;
    }
    for (const json& node : parent["layers"]) {
      if (!node.is_object()) continue;
      Layer layer;
      const std::string kind = node.value("type", std::string());
      layer.name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
      const std::string place = LayerPlace(layer.name);
      if (kind == "tilelayer") layer.kind = Layer::Kind::Tiles;
      else if (kind == "objectgroup") layer.kind = Layer::Kind::Objects;
      else if (kind == "imagelayer") layer.kind = Layer::Kind::Image;
      else if (kind == "group") layer.kind = Layer::Kind::Group;
      else {
        // Unlike the XML element list, "layers" holds nothing but layers, so an unknown type is
        // reported here.
        Error(file, place, "unknown layer type '" + kind + "'");
        continue;
      }
      JsonNumber(file, place, node, "id", layer.id);
      layer.klass = JsonString(file, place, node, "class");
      JsonNumber(file, place, node, "offsetx", layer.offsetX);
      JsonNumber(file, place, node, "offsety", layer.offsetY);
      JsonNumber(file, place, node, "opacity", layer.opacity);
      JsonNumber(file, place, node, "parallaxx", layer.parallaxX);
      JsonNumber(file, place, node, "parallaxy", layer.parallaxY);
      layer.visible = JsonBool(file, place, node, "visible", true);
      layer.tint = JsonString(file, place, node, "tintcolor");
      layer.properties = JsonProperties(file, place, node);
      if (layer.kind == Layer::Kind::Tiles) {
        // The presence of "chunks" decides how the layer is read; the map's infinite flag is not
        // consulted.
        if (node.contains("chunks")) {
          if (!node["chunks"].is_array()) Error(file, place, "chunks must be a list");
          for (const json& c : node["chunks"].is_array() ? node["chunks"] : json::array()) {
            if (!c.is_object()) continue;
            Chunk chunk;
            JsonNumber(file, place, c, "x", chunk.x);
            JsonNumber(file, place, c, "y", chunk.y);
            JsonNumber(file, place, c, "width", chunk.width);
            JsonNumber(file, place, c, "height", chunk.height);
            JsonChunk(file, place + ", chunk at " + std::to_string(chunk.x) + "," + std::to_string(chunk.y), node, c, chunk);
            layer.chunks.push_back(std::move(chunk));
          }
        } else {
          Chunk chunk;
          JsonNumber(file, place, node, "width", chunk.width);
          JsonNumber(file, place, node, "height", chunk.height);
          JsonChunk(file, place, node, node, chunk);
          layer.chunks.push_back(std::move(chunk));
        }
      } else if (layer.kind == Layer::Kind::Objects) {
        if (node.contains("objects") && node["objects"].is_array()) {
          for (const json& o : node["objects"]) {
            Object obj;
            if (o.is_object() && JsonObject(file, place, o, obj)) layer.objects.push_back(std::move(obj));
          }
        }
      } else if (layer.kind == Layer::Kind::Image) {
        if (node.contains("image")) layer.image = Image(file, place, JsonString(file, place, node, "image"));
        JsonNumber(file, place, node, "imagewidth", layer.imageWidth);
        JsonNumber(file, place, node, "imageheight", layer.imageHeight);
      } else {
        JsonLayers(file, node, layer.layers, depth + 1);
      }
      out.push_back(std::move(layer));
    }
  }

  // Reads the map in a fixed order: header, tilesets, layers. A bad header ends the read at once,
  // while a bad tileset or layer does not stop the rest.
  void Read(const std::string& path) {
    pugi::xml_document xml;
    json doc;
    if (!ParseFile(path, xml, doc)) return;
    // Only set once the file has parsed; ReadMap sets it again for the case where it has not.
    map.file = path;
    if (IsJsonFile(path)) {
      if (doc.value("type", std::string("map")) != "map") Error(path, "", "not a Tiled map (type is not \"map\")");
      // This overwrites the default "orthogonal" with "" if the key is missing, so CheckMapHeader
      // refuses a map that names no orientation.
      map.orientation = JsonString(path, "", doc, "orientation");
      map.infinite = JsonBool(path, "", doc, "infinite", false);
      JsonNumber(path, "", doc, "width", map.width);
      JsonNumber(path, "", doc, "height", map.height);
      JsonNumber(path, "", doc, "tilewidth", map.tileWidth);
      JsonNumber(path, "", doc, "tileheight", map.tileHeight);
      map.backgroundColor = JsonString(path, "", doc, "backgroundcolor");
      JsonNumber(path, "", doc, "parallaxoriginx", map.parallaxOriginX);
      JsonNumber(path, "", doc, "parallaxoriginy", map.parallaxOriginY);
      map.properties = JsonProperties(path, "", doc);
      if (!CheckMapHeader(path)) return;
      if (doc.contains("tilesets") && doc["tilesets"].is_array()) {
        for (const json& t : doc["tilesets"]) {
          if (!t.is_object()) continue;
          // Starts at 0 so that an entry without a firstgid is refused by TilesetEntry.
          int first = 0;
          JsonNumber(path, "tilesets", t, "firstgid", first);
          auto ts = TilesetEntry(path, first, JsonString(path, "tilesets", t, "source"), nullptr, &t);
          if (ts) map.tilesets.push_back(std::move(ts));
        }
      }
      JsonLayers(path, doc, map.layers, 0);
    } else {
      pugi::xml_node root = xml.child("map");
      if (!root) {
        Error(path, "", "not a Tiled map (no <map>)");
        return;
      }
      map.orientation = root.attribute("orientation").value();
      map.infinite = Int(path, "", root, "infinite", 0) != 0;
      map.width = Int(path, "", root, "width", 0);
      map.height = Int(path, "", root, "height", 0);
      map.tileWidth = Int(path, "", root, "tilewidth", 0);
      map.tileHeight = Int(path, "", root, "tileheight", 0);
      map.backgroundColor = root.attribute("backgroundcolor").value();
      map.parallaxOriginX = Number(path, "", root, "parallaxoriginx", 0);
      map.parallaxOriginY = Number(path, "", root, "parallaxoriginy", 0);
      map.properties = XmlProperties(path, "", root);
      if (!CheckMapHeader(path)) return;
      for (pugi::xml_node t : root.children("tileset")) {
        auto ts = TilesetEntry(path, Int(path, "tileset", t, "firstgid", 0), t.attribute("source").value(), &t, nullptr);
        if (ts) map.tilesets.push_back(std::move(ts));
      }
      XmlLayers(path, root, map.layers, 0);
    }
    // TilesetFor takes the last tileset that starts at or below a gid, which is right only in
    // rising order. The file's own order is not relied on.
    std::sort(map.tilesets.begin(), map.tilesets.end(),
              [](const auto& a, const auto& b) { return a->firstGid < b->firstGid; });
  }

  bool CheckMapHeader(const std::string& path) {
    // Exact match, so isometric, staggered and hexagonal maps are refused before their layers are
    // read.
    if (map.orientation != "orthogonal") {
      Error(path, "", "the map is " + (map.orientation.empty() ? std::string("of no orientation") : map.orientation) +
                          "; only orthogonal maps can be played");
      return false;
    }
    if (map.tileWidth <= 0 || map.tileHeight <= 0) {
      Error(path, "", "tile width and height must be above 0");
      return false;
    }
    // Width and height may be 0 here. One factor is widened first so that the product is computed
    // in 64 bits.
    if (map.width < 0 || map.height < 0 || static_cast<long long>(map.width) * map.height > kMaxTilesPerLayer) {
      Error(path, "", "map size out of range");
      return false;
    }
    return true;
  }
};

}  // namespace

// Returns the first match, or nullptr. The pointer goes into list and is valid only until the list
// is changed or destroyed.
const Property* FindProperty(const Properties& list, std::string_view name) {
  for (const Property& p : list) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void MergeProperties(Properties& into, const Properties& over) {
  for (const Property& p : over) {
    auto same = std::find_if(into.begin(), into.end(), [&](const Property& q) { return q.name == p.name; });
    // The whole property is replaced, type included, and keeps its place in the list; new names go
    // to the end.
    if (same != into.end()) *same = p;
    else into.push_back(p);
  }
}

// Compares ids one by one, as tiles is sparse. nullptr means the tile carries no data of its own,
// not that the id is out of range.
const Tile* Tileset::Find(int id) const {
  for (const Tile& t : tiles) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// With tilesets at 1 and 101, gid 0x80000069 loses its flip bit, becomes 105 and falls in the
// second as its local tile 4. Gid 0 matches none, since firstGid is at least 1. Template tilesets
// are not searched; objects point at those directly.
const Tileset* Map::TilesetFor(std::uint32_t gid) const {
  const std::uint32_t id = gid & kGidMask;
  const Tileset* found = nullptr;
  for (const auto& ts : tilesets) {
    if (static_cast<std::uint32_t>(ts->firstGid) <= id) found = ts.get();
  }
  if (found == nullptr) return nullptr;
  const std::uint32_t local = id - static_cast<std::uint32_t>(found->firstGid);
  // Past the counted tiles the result is nullptr; a count of 0 means that no upper limit is known.
  if (found->tileCount > 0 && local >= static_cast<std::uint32_t>(found->tileCount)) return nullptr;
  return found;
}

// The result starts with "assets/", as in "assets/maps/a.tmx", and serves for messages. A path
// outside the folder comes back unchanged.
std::string AssetRelative(const std::string& file) {
  // realpath allocates its result when given no buffer, so it must be freed; free accepts the null
  // of a failed call.
  char* realRoot = ::realpath(AssetPaths::Root().c_str(), nullptr);
  std::string root = realRoot != nullptr ? realRoot : AssetPaths::Root();
  std::free(realRoot);
  root += "/";
  if (file.compare(0, root.size(), root) == 0) return "assets/" + file.substr(root.size());
  // Second try with the root as configured, for paths that were never resolved, such as when the
  // root itself goes through a link.
  if (file.compare(0, AssetPaths::Root().size() + 1, AssetPaths::Root() + "/") == 0) {
    return "assets/" + file.substr(AssetPaths::Root().size() + 1);
  }
  return file;
}

std::string ResolveInAssets(const std::string& from, const std::string& name, std::string& error) {
  if (name.empty()) {
    error = "has no file name";
    return "";
  }
  const auto slash = from.rfind('/');
  // For "/g/assets/maps/a.tmx" and "../tiles/t.tsx" this gives "/g/assets/maps/../tiles/t.tsx",
  // which realpath turns into "/g/assets/tiles/t.tsx". A name that starts with '/' is not joined
  // but must pass the same check.
  const std::string joined = name[0] == '/' ? name : (slash == std::string::npos ? "." : from.substr(0, slash)) + "/" + name;
  char* realRoot = ::realpath(AssetPaths::Root().c_str(), nullptr);
  const std::string root = realRoot != nullptr ? std::string(realRoot) + "/" : "";
  std::free(realRoot);
  char* real = ::realpath(joined.c_str(), nullptr);
  if (real == nullptr) {
    error = "'" + name + "' cannot be found";
    return "";
  }
  std::string resolved = real;
  std::free(real);
  // The comparison has to use the resolved path, since ".." and links can lead elsewhere. The
  // slash at the end of root keeps a sibling such as "assets2" from matching. If the root cannot
  // be resolved, every name is refused.
  if (root.empty() || resolved.compare(0, root.size(), root) != 0) {
    error = "'" + name + "' leads outside the assets folder";
    return "";
  }
  return resolved;
}

bool ReadMap(const std::string& path, Map& out, std::vector<std::string>& errors) {
  // Clears whatever the caller's map held, so nothing from an earlier read remains, even on
  // failure.
  out = Map{};
  const std::size_t before = errors.size();
  char* realRoot = ::realpath(AssetPaths::Root().c_str(), nullptr);
  const std::string root = realRoot != nullptr ? std::string(realRoot) + "/" : "";
  std::free(realRoot);
  char* realMap = ::realpath(path.c_str(), nullptr);
  const std::string real = realMap != nullptr ? realMap : "";
  std::free(realMap);
  if (real.empty()) {
    errors.push_back(path + ": cannot read the file");
    return false;
  }
  if (root.empty() || real.compare(0, root.size(), root) != 0) {
    errors.push_back(path + ": the map leads outside the assets folder");
    return false;
  }
  // Aggregate initialization goes by declaration order: map, errors, then the empty tileset cache,
  // template stack and template cache. A field added to Reader must keep that order in mind.
  Reader reader{out, errors, {}, {}, {}};
  reader.Read(real);
  // Read returns before setting this if the file does not parse, so it is set here to name the
  // file in either case.
  out.file = real;
  return errors.size() == before;
}

}  // namespace engine::tiled
