/*
 * Turns registered component types and template files into descriptions a Tiled map can use, and
 * writes them out as editor classes. FieldsOf makes one component of a type and visits its fields
 * twice, first for names and kinds, then for defaults. InfoOf merges a template with its bases
 * into one record. Both keep results in static caches without a lock, so call them from one thread
 * at a time; ClearTemplateInfo empties the template cache only. ExportTiledTypes joins the two:
 * component fields give the members, and template values replace their defaults.
 */
#include "engine/scene/tiled_types.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_fields.h"

namespace engine::tiled {

using nlohmann::json;

namespace {

// Copies each visited field into a FieldDesc, in visiting order. The default is left null here, as
// a visit tells only the field's shape; FieldsOf fills it in afterwards.
class FieldCollector final : public FieldVisitor {
 public:
  explicit FieldCollector(std::vector<FieldDesc>& out) : out_(out) {}
  void Visit(const FieldInfo& field) override {
    FieldDesc d;
    d.name = std::string(field.name);
    d.kind = field.kind;
    d.use = field.use;
    for (std::string_view n : field.enumNames) d.enumNames.emplace_back(n);
    out_.push_back(std::move(d));
  }

 private:
  std::vector<FieldDesc>& out_;
};

// Names each template by its path below the first folder, without the ending: with prefix
// "doors/", the file "wood.json" becomes "doors/wood". A folder that cannot be opened adds
// nothing.
void ListTemplates(const std::string& dir, const std::string& prefix, std::vector<std::string>& out, int depth) {
  if (depth > 8) return;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    const std::string path = dir + "/" + name;
    struct stat st{};
    // lstat does not follow symbolic links, so a link counts as neither folder nor regular file
    // and is skipped; a link to a parent folder cannot cause a loop.
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      ListTemplates(path, prefix + name + "/", out, depth + 1);
    } else if (S_ISREG(st.st_mode) && name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
      const std::string templ = prefix + name.substr(0, name.size() - 5);
      if (AssetPaths::IsValidAssetName(templ)) out.push_back(templ);
    }
  }
  ::closedir(d);
}

// Tiled writes colours as "#aarrggbb".
std::string TiledColor(const json& rgba) {
  if (!rgba.is_array() || rgba.size() < 3) return "#ffffffff";
  static const char* hex = "0123456789abcdef";
  std::string out = "#";
  // Alpha goes first and is 1 when there are only three parts: [1, 0.5, 0] gives "#ffff8000",
  // since 0.5 * 255 + 0.5 is 128, hex 80.
  for (int i : {3, 0, 1, 2}) {
    const double v = i < static_cast<int>(rgba.size()) ? rgba[static_cast<std::size_t>(i)].get<double>() : 1.0;
    const int b = std::clamp(static_cast<int>(v * 255.0 + 0.5), 0, 255);
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::string JoinList(const json& list) {
  std::string out;
  for (const json& e : list) {
    if (!out.empty()) out += ", ";
    // Strings go in without quotes, other values as their JSON text: ["a", 2] gives "a, 2".
    out += e.is_string() ? e.get<std::string>() : e.dump();
  }
  return out;
}

// A field as a member of a Tiled class: its property type and default.
json Member(const std::string& name, const FieldDesc& f, const std::string& enumName) {
  json m = {{"name", name}};
  const json& d = f.defaultValue;
  switch (f.kind) {
    case FieldKind::Bool: m["type"] = "bool"; m["value"] = d; break;
    case FieldKind::Int: m["type"] = "int"; m["value"] = d; break;
    case FieldKind::Float: m["type"] = "float"; m["value"] = d; break;
    case FieldKind::Color: m["type"] = "color"; m["value"] = TiledColor(d); break;
    case FieldKind::Vec2:
    case FieldKind::Vec3: {
      m["type"] = "class";
      m["propertyType"] = f.kind == FieldKind::Vec2 ? "Vec2" : "Vec3";
      // Read by index, so the default must be an array of at least two numbers, or three for Vec3.
      json v = {{"x", d[0]}, {"y", d[1]}};
      if (f.kind == FieldKind::Vec3) v["z"] = d[2];
      m["value"] = v;
      break;
    }
    case FieldKind::Enum:
      m["type"] = "string";
      // The enum type is named "Type.field" even where the member's own name has no prefix, so
      // equal field names of two components do not clash.
      m["propertyType"] = enumName;
      m["value"] = d;
      break;
    // An object property holds the id of a map object; 0 means none is chosen.
    case FieldKind::Object: m["type"] = "object"; m["value"] = 0; break;
    case FieldKind::Vec3List: m["type"] = "object"; m["value"] = 0; break;
    case FieldKind::Template:
    case FieldKind::Sound:
    case FieldKind::Sprite:
    case FieldKind::Animation:
    case FieldKind::String: m["type"] = "string"; m["value"] = d.is_string() ? d : json(""); break;
    default: m["type"] = "string"; m["value"] = d.is_array() ? JoinList(d) : ""; break;
  }
  return m;
}

}  // namespace

// The returned reference stays valid while the program runs: entries are never removed, and a
// std::map does not move them when it grows.
const std::vector<FieldDesc>& FieldsOf(std::string_view type) {
  static std::map<std::string, std::vector<FieldDesc>, std::less<>> cache;
  auto at = cache.find(type);
  if (at != cache.end()) return at->second;
  // The entry is made before the type is looked up, so an unknown type is remembered as empty.
  // Register types before asking for their fields.
  std::vector<FieldDesc>& fields = cache[std::string(type)];
  std::unique_ptr<Component> c = TypeRegistry::Instance().Create(type);
  if (!c) return fields;
  FieldCollector collect(fields);
  c->Fields(collect);
  json defaults = json::object();
  JsonFieldWriter writer(defaults);
  c->Fields(writer);
  // Matched by name; a field the writer left out gets a null default.
  for (FieldDesc& f : fields) f.defaultValue = defaults.value(f.name, json());
  return fields;
}

// The pointer leads into the FieldsOf cache, so the caller must not delete it.
const FieldDesc* FindField(std::string_view type, std::string_view field) {
  for (const FieldDesc& f : FieldsOf(type)) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

bool IsTemplate(const std::string& name) {
  return AssetPaths::IsValidAssetName(name) && AssetPaths::Exists(AssetPaths::Template(name));
}

std::vector<std::string> TemplateComponentTypes(const std::string& name) { return TemplateComponents(name, nullptr); }

namespace {

// What a map needs to know of a template file, read once per file.
struct TemplateInfo {
  // In order of first appearance: the named template's own types come before those its bases add.
  std::vector<std::string> types;
  json values = json::object();
  double depth = 0;
};

std::map<std::string, TemplateInfo>& TemplateInfos() {
  static std::map<std::string, TemplateInfo> cache;
  return cache;
}

// Follows the "template" links from name to its bases and merges what it finds. The reference is
// good until ClearTemplateInfo; the public functions hand out copies instead.
const TemplateInfo& InfoOf(const std::string& name) {
  static const TemplateInfo none;
  if (!IsTemplate(name)) return none;
  auto& cache = TemplateInfos();
  const std::string path = AssetPaths::Template(name);
  auto at = cache.find(path);
  if (at != cache.end()) return at->second;
  TemplateInfo& info = cache[path];
  std::string current = name;
  // The limit of 16 files ends the walk when templates name each other in a circle.
  for (int depth = 0; depth < 16 && IsTemplate(current); ++depth) {
    std::ifstream in(AssetPaths::Template(current));
    // Parsing does not throw and allows comments. A broken file yields a value that is not an
    // object, which ends the walk but keeps what nearer templates gave.
    const json doc = json::parse(in, nullptr, false, true);
    if (!doc.is_object()) break;
    const json& root = doc.contains("object") ? doc["object"] : doc;
    if (!root.is_object()) break;
    // Only the named template's own position counts; a base's z is not taken over, and without a
    // position the depth stays 0.
    if (depth == 0 && root.contains("transform") && root["transform"].is_object()) {
      const json& p = root["transform"].value("position", json());
      if (p.is_array() && p.size() >= 3 && p[2].is_number()) info.depth = p[2].get<double>();
    }
    if (root.contains("components") && root["components"].is_array()) {
      for (const json& c : root["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        const std::string t = c["type"].get<std::string>();
        if (std::find(info.types.begin(), info.types.end(), t) == info.types.end()) info.types.push_back(t);
        // The nearest template's value wins over its bases'.
        for (auto it = c.begin(); it != c.end(); ++it) {
          // Files are read from the nearest outwards, so the first value stays: with "Health.max"
          // 5 in the template and 3 in its base, 5 is kept.
          if (it.key() != "type" && !info.values.contains(t + "." + it.key())) info.values[t + "." + it.key()] = it.value();
        }
      }
    }
    if (!root.contains("template") || !root["template"].is_string()) break;
    current = root["template"].get<std::string>();
  }
  return info;
}

}  // namespace

std::vector<std::string> TemplateComponents(const std::string& name, json* values) {
  const TemplateInfo& info = InfoOf(name);
  // Replaces whatever values held before; nothing is merged into it.
  if (values != nullptr) *values = info.values;
  return info.types;
}

double TemplateDepth(const std::string& name) { return InfoOf(name).depth; }

void ClearTemplateInfo() { TemplateInfos().clear(); }

std::vector<std::string> TemplateNames() {
  std::vector<std::string> names;
  ListTemplates(AssetPaths::Root() + "/templates", "", names, 0);
  // readdir gives no fixed order; sorting keeps the exported ids and lists the same from run to
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

// Declares the shared types first, then tile kinds, component classes and template classes, and
// writes two files side by side. If the second cannot be opened, the first has already been
// written.
std::string ExportTiledTypes(const std::string& file) {
  json types = json::array();
  int id = 0;
  // Ids count up from 1 in the order of the calls.
  auto add = [&](json t) {
    t["id"] = ++id;
    types.push_back(std::move(t));
  };
  add({{"name", "Vec2"}, {"type", "class"}, {"useAs", {"property"}}, {"color", "#ffa0a0a4"},
       {"members", {{{"name", "x"}, {"type", "float"}, {"value", 0}}, {{"name", "y"}, {"type", "float"}, {"value", 0}}}}});
  add({{"name", "Vec3"}, {"type", "class"}, {"useAs", {"property"}}, {"color", "#ffa0a0a4"},
       {"members",
        {{{"name", "x"}, {"type", "float"}, {"value", 0}}, {{"name", "y"}, {"type", "float"}, {"value", 0}},
         {{"name", "z"}, {"type", "float"}, {"value", 0}}}}});
  add({{"name", "TileKind"}, {"type", "enum"}, {"storageType", "string"}, {"valuesAsFlags", false},
       {"values", {"solid", "through", "slope_up", "slope_down", "ladder", "water", "hazard", "decoration"}}});
  // Tile classes: the collision kind, with what a tile may add.
  for (const char* kind : {"solid", "through", "slope_up", "slope_down", "ladder", "water", "hazard", "decoration"}) {
    // The class name is itself the collision kind. These names match the TileKind values above, so
    // change both lists together.
    add({{"name", kind}, {"type", "class"}, {"useAs", {"tile"}}, {"color", "#ff6080c0"},
         {"members",
          {{{"name", "tag"}, {"type", "string"}, {"value", ""}},
           {{"name", "layer"}, {"type", "string"}, {"value", ""}},
           {{"name", "sprite"}, {"type", "string"}, {"value", ""}}}}});
  }
  std::map<std::string, bool> enums;
  // Lists a type's tuning fields as members and, as a side effect, adds each enum to types the
  // first time it is met, ahead of the class that uses it. Templates need the "Type." prefix
  // because their components may share field names.
  auto members = [&](const std::string& type, bool prefixed) {
    json list = json::array();
    for (const FieldDesc& f : FieldsOf(type)) {
      if (f.use != FieldUse::Tuning) continue;
      const std::string enumName = type + "." + f.name;
      if (f.kind == FieldKind::Enum && !enums[enumName]) {
        enums[enumName] = true;
        add({{"name", enumName}, {"type", "enum"}, {"storageType", "string"}, {"valuesAsFlags", false},
             {"values", f.enumNames}});
      }
      list.push_back(Member(prefixed ? type + "." + f.name : f.name, f, enumName));
    }
    return list;
  };
  // Object types in the older form some editors still read: one entry per class.
  json objectTypes = json::array();
  for (const std::string& type : TypeRegistry::Instance().Names()) {
    json list = members(type, false);
    add({{"name", type}, {"type", "class"}, {"useAs", {"object"}}, {"color", "#ff808080"}, {"members", list}});
    objectTypes.push_back({{"name", type}, {"color", "#ff808080"}, {"properties", list}});
  }
  for (const std::string& templ : TemplateNames()) {
    json list = json::array();
    json values = json::object();
    for (const std::string& type : TemplateComponents(templ, &values)) {
      for (const FieldDesc& f : FieldsOf(type)) {
        if (f.use != FieldUse::Tuning) continue;
        const std::string name = type + "." + f.name;
        // A copy, because f belongs to the shared cache and a changed default would show up in
        // every other template.
        FieldDesc shown = f;
        // A template's value is shown only if its JSON type fits the default's. Numbers are
        // compared loosely, as a file's 2 is an integer while the default may be a float.
        if (values.contains(name) && !values[name].is_null() && (values[name].type() == f.defaultValue.type() ||
                                                              (values[name].is_number() && f.defaultValue.is_number()))) {
          shown.defaultValue = values[name];
        }
        members(type, true);  // declares the type's enums
        list.push_back(Member(name, shown, name));
      }
    }
    add({{"name", templ}, {"type", "class"}, {"useAs", {"object"}}, {"color", "#ff40a040"}, {"members", list}});
    objectTypes.push_back({{"name", templ}, {"color", "#ff40a040"}, {"properties", list}});
  }
  std::string stem = file;
  const auto slash = stem.rfind('/');
  const auto dot = stem.rfind('.');
  // Only a dot after the last slash starts an ending: "out/game.tiled-project" gives "out/game",
  // while "v1.2/game" stays whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem = stem.substr(0, dot);
  const std::string objectTypesFile = stem + ".objecttypes.json";
  json project = {{"automappingRulesFile", ""},
                  {"commands", json::array()},
                  {"extensionsPath", "extensions"},
                  {"folders", {"."}},
                  {"objectTypesFile", objectTypesFile.substr(slash == std::string::npos ? 0 : slash + 1)},
                  {"propertyTypes", types}};
  std::ofstream out(file);
  if (!out) return "cannot write '" + file + "'";
  out << project.dump(1) << "\n";
  std::ofstream objects(objectTypesFile);
  if (!objects) return "cannot write '" + objectTypesFile + "'";
  objects << objectTypes.dump(1) << "\n";
  return out && objects ? "" : "could not finish writing '" + file + "'";
}

}  // namespace engine::tiled
