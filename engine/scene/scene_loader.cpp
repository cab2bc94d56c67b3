/*
 * Builds objects in a Scene from parsed JSON, for whole scenes as well as for single template
 * instances. BuildObject walks the data depth first and calls BuildTemplateRoot where an entry
 * names a template, which in turn calls BuildObject on that template's file. Problems are
 * collected in a list instead of stopping the walk, so one load can report several. Object paths
 * are noted while components are read and looked up only once the scene or template they belong to
 * is fully built; ValidateReferences comes after that. All of this happens inside a scene batch,
 * so a failed load can destroy its objects before their creation steps run. Nested loads share the
 * counters in gLoad.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/json_file.h"
#include "engine/scene/tile_map.h"
#include "engine/scene/tiled_scene.h"

namespace engine {

using nlohmann::json;

namespace {
// Further errors are dropped, but the list is then not empty, so the load still fails. The object
// cap message is added past this bound.
constexpr std::size_t kMaxErrors = 30;

// One load: a scene file, or a template instance made while the game runs, with every template
// and tile-legend instance it brings along. Loads nest when a tile map places templates as the
// objects of a load are created; the counts go on across them.
struct LoadCounts {
  int nesting = 0;      // loads under way (the outermost is 1)
  int templates = 0;    // template instances being built, one inside the other
  int objects = 0;      // objects this load has made so far
  bool tooMany = false; // the object cap was reached (reported once)
  bool tooDeep = false; // placing went past the depth bound (reported once)
};
// One set of counters for the whole program, with no lock, so loads have to run on one thread.
LoadCounts gLoad;

// Opens a load for its lifetime; the outermost one starts the counts afresh.
class LoadScope final {
 public:
  LoadScope() {
    // The test sees the value before the increment, so only the outermost load finds 0. The reset
    // overwrites that increment, which is why it sets nesting to 1 itself.
    if (gLoad.nesting++ == 0) gLoad = {1, 0, 0, false, false};
  }
  // Only nesting goes down; the object count stays, so loads opened one after another inside an
  // outer load add up against the same cap.
  ~LoadScope() { --gLoad.nesting; }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;
};

// A component whose references are checked once everything it may point at is resolved; file and
// where name the last entry that set its fields (an instance's entry over its template's).
struct ReferenceCheck {
  Component* component = nullptr;
  std::string file;
  std::string where;
};

// One file being built: its errors and the references to resolve once all its objects exist.
struct Build {
  Scene& scene;
  std::string file;
  // A template's Build refers to the same list as the one that placed it, so an error at any level
  // fails the whole load.
  std::vector<std::string>& errors;
  // Each entry holds a target pointer that is written only after building, so the component it
  // belongs to must still exist then.
  std::vector<PendingReference> references;
  GameObject* base = nullptr;  // templates resolve paths from their root; scenes from the top
  std::vector<ReferenceCheck> checks;
};

// Keyed by template name. The entries are shared pointers, so a document still in use survives a
// clearing of the cache.
std::map<std::string, std::shared_ptr<ParsedFile>>& TemplateCache() {
  static std::map<std::string, std::shared_ptr<ParsedFile>> cache;
  return cache;
}

std::shared_ptr<ParsedFile> TemplateFile(const std::string& name) {
  auto& cache = TemplateCache();
  auto at = cache.find(name);
  if (at != cache.end()) return at->second;
  auto parsed = std::make_shared<ParsedFile>(ReadJsonFile(AssetPaths::Template(name)));
  // A failed read is kept too: a broken or absent file gives the same error until ClearCache.
  cache[name] = parsed;
  return parsed;
}

// where, part and a number run together ("/objects/3" + "/components/" + "1"), in one allocation.
std::string Place(std::string_view where, std::string_view part, std::size_t number) {
  // Room enough for a 64-bit number: at most 20 digits and the terminator.
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%zu", number);
  std::string place;
  place.reserve(where.size() + part.size() + static_cast<std::size_t>(n));
  place += where;
  place += part;
  place.append(digits, static_cast<std::size_t>(n));
  return place;
}

void Error(Build& b, const std::string& where, const std::string& what) {
  if (b.errors.size() < kMaxErrors) b.errors.push_back(b.file + ": " + where + ": " + what);
}

// The objects a path names, counting at most two: below `from` (a template root), or from the top
// of the scene when from is nullptr.
struct PathMatch {
  GameObject* first = nullptr;
  // 0 is no match, 1 is a unique one, 2 means ambiguous; the search stops there, so 2 can stand
  // for more.
  int count = 0;
};

// Takes one path part per call. For "Player/Gun", part is "Player" and rest is "Gun", which is
// then looked for among the children of each candidate called "Player". Two objects called
// "Player" are therefore no problem as long as only one of them has a "Gun".
void MatchPath(const std::vector<GameObject*>& candidates, std::string_view path, PathMatch& match) {
  const std::size_t slash = path.find('/');
  const std::string_view part = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* o : candidates) {
    if (match.count >= 2) return;
    // Objects already on their way out neither match nor make a path ambiguous.
    if (o->name() != part || o->IsDestroying()) continue;
    if (slash == std::string_view::npos) {
      if (match.count++ == 0) match.first = o;
    } else {
      MatchPath(o->transform().Children(), rest, match);
    }
  }
}

PathMatch FindAtPath(const Scene& scene, GameObject* from, std::string_view path) {
  PathMatch match;
  if (path.empty()) return match;
  // "." is the template's own root. In a scene it has no special meaning and is looked up as a
  // name.
  if (from != nullptr && path == ".") return {from, 1};
  if (from != nullptr) {
    MatchPath(from->transform().Children(), path, match);
    return match;
  }
  std::vector<GameObject*> roots;
  for (const auto& o : scene.Objects()) {
    if (o->transform().Parent() == nullptr) roots.push_back(o.get());
  }
  MatchPath(roots, path, match);
  return match;
}

// Declared ahead because BuildObject and BuildTemplateRoot call each other.
GameObject* BuildObject(Build& b, const json& data, GameObject* parent, const std::string& where, int depth);

// Builds the instance with a Build of its own, so that errors name the template's file and its
// paths are resolved before returning, within the instance. The caller reads the placing entry's
// overrides only afterwards. depth is passed on unchanged because the template's root stands in
// for the object that names it. A returned object doesn't mean success: the error list decides
// that.
GameObject* BuildTemplateRoot(Build& b, const std::string& name, GameObject* parent, const std::string& where,
                              int depth) {
  if (!AssetPaths::IsValidAssetName(name)) {
    Error(b, where + "/template", Quoted(name) + " is not a valid template name");
    return nullptr;
  }
  // This ends the recursion of a template that names itself, directly or through others: 16 levels
  // may be open, and the next one is refused.
  if (gLoad.templates >= SceneLoader::kMaxTemplateDepth) {
    Error(b, where + "/template",
          "templates nest more than " + std::to_string(SceneLoader::kMaxTemplateDepth) +
              " deep, counting tile legends (a template places itself?)");
    return nullptr;
  }
  auto file = TemplateFile(name);
  if (!file->ok) {
    Error(b, where + "/template", file->error);
    return nullptr;
  }
  const json& doc = file->document;
  // The root object may sit under "object" or be the document itself; the place passed on below
  // keeps error paths true to whichever form the file has.
  const bool wrapped = doc.is_object() && doc.contains("object");
  const json& root = wrapped ? doc["object"] : doc;
  Build inner{b.scene, AssetPaths::Template(name), b.errors, {}, nullptr, {}};
  ++gLoad.templates;
  GameObject* object = BuildObject(inner, root, parent, wrapped ? "/object" : "", depth);
  --gLoad.templates;
  inner.base = object;
  // Paths inside a template name objects of that template.
  for (PendingReference& r : inner.references) {
    const PathMatch match = object != nullptr ? FindAtPath(b.scene, object, r.path) : PathMatch{};
    if (match.count == 0) {
      Error(inner, r.where, "no object " + Quoted(r.path) + " in this template");
      continue;
    }
    if (match.count > 1) {
      Error(inner, r.where, "more than one object at " + Quoted(r.path) + " in this template (names must differ)");
      continue;
    }
    *r.target = match.first;
  }
  // A template's component is reported where the template says it, and where it was placed.
  for (ReferenceCheck& c : inner.checks) {
    // Each level of nesting adds its own suffix, as in "/object/components/0 (in the instance at
    // FILE: /objects/3)", while c.file goes on naming the template.
    c.where += " (in the instance at " + b.file + ": " + where + ")";
    b.checks.push_back(std::move(c));
  }
  return object;
}


// Sets only the keys that are present, so an instance keeps its template's value for those it
// leaves out.
void ReadTransform(Build& b, const json& t, GameObject& object, const std::string& where) {
  if (!t.is_object()) {
    Error(b, where, "expected an object with position, rotation and scale");
    return;
  }
  Transform& tr = object.transform();
  for (auto it = t.begin(); it != t.end(); ++it) {
    const json& v = it.value();
    auto inRange = [](const json& e, double limit) {
      return e.is_number() && std::isfinite(e.get<double>()) && std::abs(e.get<double>()) <= limit;
    };
    auto vec = [&](Vec3 fallback, double limit) -> std::optional<Vec3> {
      if (!v.is_array() || v.size() < 2 || v.size() > 3 ||
          !std::all_of(v.begin(), v.end(), [&](const json& e) { return inRange(e, limit); })) {
        Error(b, where + "/" + Shortened(it.key()),
              "expected [x, y] or [x, y, z], each number from -" + std::to_string(static_cast<long>(limit)) +
                  " to " + std::to_string(static_cast<long>(limit)));
        return std::nullopt;
      }
      // With two numbers z comes from the fallback, not from the object's present value: [3, 4] as
      // a position over a template with z 5 gives z 0, and as a scale it gives z 1.
      return Vec3{v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : fallback.z};
    };
    if (it.key() == "position") {
      if (auto p = vec({0, 0, 0}, SceneLoader::kMaxCoordinate)) tr.SetLocalPosition(*p);
    } else if (it.key() == "scale") {
      if (auto s = vec({1, 1, 1}, SceneLoader::kMaxScale)) tr.SetLocalScale(*s);
    } else if (it.key() == "rotation") {
      // The limit is kMaxCoordinate, but the message spells it out, so the two have to be changed
      // together.
      if (inRange(v, SceneLoader::kMaxCoordinate)) tr.SetLocalRotation(v.get<float>());
      else Error(b, where + "/rotation", "expected degrees as a number from -1000000 to 1000000");
    } else {
      Error(b, where + "/" + Shortened(it.key()), "unknown transform key (expected position, rotation or scale)");
    }
  }
}

// Finds or adds the component, lets it read its fields, then validates it. The lookup goes by type
// name, so two entries of one type in the same list also set a single component, the later one on
// top. An error raised by a template's own values stays in the list even if the instance overrides
// them.
void ReadComponent(Build& b, const json& data, GameObject& object, const std::string& where) {
  if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
    Error(b, where, "expected an object with a \"type\"");
    return;
  }
  const std::string type = data["type"].get<std::string>();
  Component* component = nullptr;
  // An instance's entry for a type its template already has overrides that component's fields.
  for (const auto& c : object.Components()) {
    if (c->TypeName() == type) {
      component = c.get();
      break;
    }
  }
  if (component == nullptr) component = AddComponentByName(object, type);
  if (component == nullptr) {
    Error(b, where + "/type", "unknown component type " + Quoted(type));
    return;
  }
  if (data.contains("enabled")) {
    if (data["enabled"].is_boolean()) component->SetEnabled(data["enabled"].get<bool>());
    else Error(b, where + "/enabled", "expected true or false");
  }
  // The reader's messages carry the place but no file, so they are gathered here and get the file
  // name below.
  std::vector<std::string> fieldErrors;
  JsonFieldReader reader(data, where, fieldErrors, b.references);
  component->Fields(reader);
  reader.ReportUnknown(type);
  // Object references found in this entry are still unresolved here; checks that need them belong
  // in ValidateReferences.
  const std::string problem = component->Validate();
  if (!problem.empty()) fieldErrors.push_back(where + ": " + problem);
  b.checks.push_back({component, b.file, where});
  for (const std::string& e : fieldErrors) {
    if (b.errors.size() < kMaxErrors) b.errors.push_back(b.file + ": " + e);
  }
}

// Returns nullptr when no object could be made; other errors are noted and building goes on. The
// template is built first, so the entry's own keys then act as overrides, while its children are
// added to those the template brought.
GameObject* BuildObject(Build& b, const json& data, GameObject* parent, const std::string& where, int depth) {
  if (!data.is_object()) {
    Error(b, where, "expected an object");
    return nullptr;
  }
  // The top object has depth 0, so 64 levels fit, depths 0 to 63.
  if (depth >= SceneLoader::kMaxObjectDepth) {
    Error(b, where, "objects nest more than " + std::to_string(SceneLoader::kMaxObjectDepth) +
                        " deep (children and templates together)");
    return nullptr;
  }
  if (gLoad.objects >= SceneLoader::kMaxObjectsPerLoad) {
    // Once the flag is set, further objects are refused without a message, also in loads nested in
    // this one.
    if (!gLoad.tooMany) {
      // Said even when the list of errors is full: it is why the load stopped.
      b.errors.push_back(b.file + ": " + where + ": one load may make at most " +
                         std::to_string(SceneLoader::kMaxObjectsPerLoad) + " objects (a template that places itself?)");
    }
    gLoad.tooMany = true;
    return nullptr;
  }
  static const char* const kKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children", "template"};
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
      Error(b, where + "/" + Shortened(it.key()), "unknown object key (expected name, tag, layer, active, transform, "
                                                  "components, children or template)");
    }
  }
  GameObject* object = nullptr;
  if (data.contains("template")) {
    if (!data["template"].is_string()) {
      Error(b, where + "/template", "expected a template name");
      return nullptr;
    }
    object = BuildTemplateRoot(b, data["template"].get<std::string>(), parent, where, depth);
    if (object == nullptr) return nullptr;
  }
  std::string name = object != nullptr ? object->name() : std::string("Object");
  if (data.contains("name")) {
    if (data["name"].is_string()) name = data["name"].get<std::string>();
    else Error(b, where + "/name", "expected a string");
  }
  // '/' separates the parts in MatchPath, so a name holding one could not be reached by a path.
  if (name.empty() || name.find('/') != std::string::npos) Error(b, where + "/name", "names are not empty and hold no '/'");
  if (object == nullptr) {
    object = &b.scene.CreateObject(name, parent);
    // Counted only where an object is really created; a template's root was already counted by the
    // inner call.
    ++gLoad.objects;
  }
  // Needed for instances: their root already exists under the name the template gave it.
  object->SetName(name);
  if (data.contains("tag")) {
    if (data["tag"].is_string()) object->SetTag(data["tag"].get<std::string>());
    else Error(b, where + "/tag", "expected a string");
  }
  if (data.contains("layer")) {
    // A value that isn't a string becomes -1 and so shares the unknown layer error.
    const int layer = data["layer"].is_string() ? Layers::NameToLayer(data["layer"].get<std::string>()) : -1;
    if (layer < 0) Error(b, where + "/layer", "no layer called " + QuotedJson(data["layer"]));
    else object->SetLayer(layer);
  }
  if (data.contains("transform")) ReadTransform(b, data["transform"], *object, where + "/transform");
  if (data.contains("components")) {
    const json& list = data["components"];
    if (!list.is_array()) Error(b, where + "/components", "expected a list");
    // The array test is repeated because the error above doesn't leave the function, and size() is
    // not 0 for a plain number, which can't be indexed.
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      ReadComponent(b, list[i], *object, Place(where, "/components/", i));
    }
  }
  if (data.contains("children")) {
    const json& list = data["children"];
    if (!list.is_array()) Error(b, where + "/children", "expected a list");
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      BuildObject(b, list[i], object, Place(where, "/children/", i), depth + 1);
    }
  }
  if (data.contains("active")) {
    if (data["active"].is_boolean()) object->SetActive(data["active"].get<bool>());
    else Error(b, where + "/active", "expected true or false");
  }
  return object;
}

// Also true when there is nothing to compare: no type is required, or the registry doesn't know
// the name. Otherwise the type name must match exactly.
bool CarriesType(const GameObject& object, const std::string& type) {
  if (type.empty() || !TypeRegistry::Instance().Has(type)) return true;
  for (const auto& c : object.Components()) {
    if (c->TypeName() == type) return true;
  }
  return false;
}

// Runs after all top-level objects are built, so an entry may point at an object that comes later
// in the file. A failed lookup leaves the target as it was.
void ResolveSceneReferences(Build& b) {
  for (PendingReference& r : b.references) {
    const PathMatch match = FindAtPath(b.scene, nullptr, r.path);
    if (match.count == 0) {
      Error(b, r.where, "no object at path " + Quoted(r.path));
      continue;
    }
    if (match.count > 1) {
      Error(b, r.where, "more than one object at path " + Quoted(r.path) + " (names must differ)");
      continue;
    }
    if (!CarriesType(*match.first, r.requiredType)) {
      Error(b, r.where, "object " + Quoted(r.path) + " has no " + r.requiredType);
      continue;
    }
    *r.target = match.first;
  }
}

// Runs ValidateReferences once per component, reporting at the entry that set it last.
void CheckReferences(Build& b) {
  std::unordered_set<const Component*> seen;
  // Backwards, because a template's entries are recorded before the overrides of its instance:
  // with [template's, instance's] for one component, the instance's is met first and the
  // template's is skipped as seen.
  for (auto it = b.checks.rbegin(); it != b.checks.rend(); ++it) {
    if (!seen.insert(it->component).second) continue;
    const std::string problem = it->component->ValidateReferences();
    if (!problem.empty() && b.errors.size() < kMaxErrors) b.errors.push_back(it->file + ": " + it->where + ": " + problem);
  }
}
}  // namespace

std::string LoadResult::Message() const {
  std::string text;
  // The line break goes before every error but the first, so the text doesn't end with one.
  for (const std::string& e : errors) text += (text.empty() ? "" : "\n") + e;
  return text;
}

void SceneLoader::Install(Scene& scene) { scene.SetTemplateFactory(&SceneLoader::InstantiateTemplate); }

// Documents already built into objects are not touched; only later loads read the files again.
void SceneLoader::ClearCache() {
  TemplateCache().clear();
  ForgetFoundAssets();
  tiled::ClearCaches();
}

LoadResult SceneLoader::LoadScene(Scene& scene, std::string_view name) {
  LoadResult result;
  if (!AssetPaths::IsValidSceneName(name)) {
    result.errors.push_back("'" + std::string(name) + "' is not a scene name (letters, digits and '_' only)");
    return result;
  }
  const std::string path = AssetPaths::SceneFile(name);
  // Map files have a loader of their own; only JSON scenes go on to LoadSceneJson.
  if (tiled::IsMapFile(path)) return tiled::LoadTiledScene(scene, path);
  ParsedFile file = ReadJsonFile(path);
  if (!file.ok) {
    result.errors.push_back(file.error);
    return result;
  }
  return LoadSceneJson(scene, file.document, path);
}

LoadResult SceneLoader::LoadSceneJson(Scene& scene, const json& document, const std::string& file) {
  LoadResult result;
  // Stays open until after EndBatch, so templates placed by creation steps count against this
  // load's bounds.
  LoadScope load;
  Install(scene);
  Build b{scene, file, result.errors, {}, nullptr, {}};
  // Checked before BeginBatch, so this early return leaves no batch open.
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    Error(b, "/objects", "expected a list of objects");
    return result;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "objects" && it.key() != "comment") Error(b, "/" + Shortened(it.key()), "unknown scene key (expected objects)");
  }
  scene.BeginBatch();
  const json& objects = document["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) BuildObject(b, objects[i], nullptr, Place("", "/objects/", i), 0);
  ResolveSceneReferences(b);
  CheckReferences(b);
  if (!result.ok()) {
    // Throw the half-built objects away before any creation step runs.
    for (const auto& o : scene.Objects()) {
      // Every root in the scene is destroyed, not just those made here, which is one reason the
      // scene has to be empty at the start.
      if (o->transform().Parent() == nullptr) scene.Destroy(*o);
    }
  }
  scene.EndBatch();
  return result;
}

// Needs no step for resolving scene paths: the template resolves its own, and there is no placing
// entry with overrides. A single error anywhere in the instance gives nullptr, and the root is
// destroyed before the batch ends.
GameObject* SceneLoader::InstantiateTemplate(Scene& scene, const TemplateRef& templ, GameObject* parent) {
  std::vector<std::string> errors;
  LoadScope load;
  Build b{scene, "template " + Quoted(templ.name), errors, {}, nullptr, {}};
  scene.BeginBatch();
  GameObject* root = BuildTemplateRoot(b, templ.name, parent, "", 0);
  CheckReferences(b);
  if (!errors.empty()) {
    for (const std::string& e : errors) LogError(e);
    if (root != nullptr) scene.Destroy(*root);
    root = nullptr;
  }
  scene.EndBatch();
  return root;
}

// Counts like a LoadScope and also takes up one template level, so templates that place each other
// through tile legends reach the same depth bound as directly nested ones.
SceneLoader::Placing::Placing(std::string_view who) {
  if (gLoad.nesting++ == 0) gLoad = {1, 0, 0, false, false};
  if (gLoad.templates >= kMaxTemplateDepth) {
    allowed_ = false;
    if (!gLoad.tooDeep) {
      // Goes to the log because no Build, and so no error list, is at hand here.
      LogError(std::string(who) + ": templates nest more than " + std::to_string(kMaxTemplateDepth) +
               " deep, counting tile legends (a template places itself?); placing nothing more");
    }
    gLoad.tooDeep = true;
    return;
  }
  ++gLoad.templates;
}

SceneLoader::Placing::~Placing() {
  // Gives back the template level only if the constructor took one; nesting was raised in either
  // case.
  if (allowed_) --gLoad.templates;
  --gLoad.nesting;
}

LoadResult SceneLoader::CheckTemplate(std::string_view name) {
  LoadResult result;
  Scene scratch("TemplateCheck");
  Install(scratch);
  LoadScope load;
  Build b{scratch, "template " + Quoted(name), result.errors, {}, nullptr, {}};
  scratch.BeginBatch();
  GameObject* root = BuildTemplateRoot(b, std::string(name), nullptr, "", 0);
  // Destroyed inside the batch, so the template is built and its paths are resolved without its
  // creation steps running.
  if (root != nullptr) scratch.Destroy(*root);
  scratch.EndBatch();
  return result;
}

}  // namespace engine
