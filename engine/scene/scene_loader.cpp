#include "engine/scene/scene_loader.h"

#include <fstream>
#include <map>
#include <memory>
#include <unordered_set>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/tiled_scene.h"

namespace engine {

using nlohmann::json;

namespace {
constexpr std::size_t kMaxErrors = 30;
constexpr int kMaxTemplateDepth = 16;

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
  std::vector<std::string>& errors;
  std::vector<PendingReference> references;
  GameObject* base = nullptr;  // templates resolve paths from their root; scenes from the top
  int depth = 0;
  std::vector<ReferenceCheck> checks;
};

struct ParsedFile {
  bool ok = false;
  json document;
  std::string error;
};

ParsedFile ReadJsonFile(const std::string& path) {
  ParsedFile result;
  std::ifstream in(path);
  if (!in) {
    result.error = path + ": cannot read the file";
    return result;
  }
  result.document = json::parse(in, nullptr, false, true);
  if (result.document.is_discarded()) {
    result.error = path + ": not valid JSON";
    return result;
  }
  result.ok = true;
  return result;
}

std::map<std::string, std::shared_ptr<ParsedFile>>& TemplateCache() {
  static std::map<std::string, std::shared_ptr<ParsedFile>> cache;
  return cache;
}

std::shared_ptr<ParsedFile> TemplateFile(const std::string& name) {
  auto& cache = TemplateCache();
  auto at = cache.find(name);
  if (at != cache.end()) return at->second;
  auto parsed = std::make_shared<ParsedFile>(ReadJsonFile(AssetPaths::Template(name)));
  cache[name] = parsed;
  return parsed;
}

void Error(Build& b, const std::string& where, const std::string& what) {
  if (b.errors.size() < kMaxErrors) b.errors.push_back(b.file + ": " + where + ": " + what);
}

GameObject* BuildObject(Build& b, const json& data, GameObject* parent, const std::string& where);

GameObject* BuildTemplateRoot(Build& b, const std::string& name, GameObject* parent, const std::string& where) {
  if (!AssetPaths::IsValidAssetName(name)) {
    Error(b, where + "/template", "'" + name + "' is not a valid template name");
    return nullptr;
  }
  if (b.depth >= kMaxTemplateDepth) {
    Error(b, where + "/template", "templates nest too deeply (a template includes itself?)");
    return nullptr;
  }
  auto file = TemplateFile(name);
  if (!file->ok) {
    Error(b, where + "/template", file->error);
    return nullptr;
  }
  const json& doc = file->document;
  const json& root = doc.contains("object") ? doc["object"] : doc;
  Build inner{b.scene, AssetPaths::Template(name), b.errors, {}, nullptr, b.depth + 1, {}};
  GameObject* object = BuildObject(inner, root, parent, doc.contains("object") ? "/object" : "");
  inner.base = object;
  // Paths inside a template name objects of that template.
  for (PendingReference& r : inner.references) {
    GameObject* target = nullptr;
    if (object != nullptr) {
      if (r.path == ".") {
        target = object;
      } else {
        target = object;
        std::string_view rest = r.path;
        while (target != nullptr && !rest.empty()) {
          const auto slash = rest.find('/');
          target = target->FindChild(rest.substr(0, slash));
          rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
      }
    }
    if (target == nullptr) {
      Error(inner, r.where, "no object '" + r.path + "' in this template");
      continue;
    }
    *r.target = target;
  }
  for (ReferenceCheck& c : inner.checks) b.checks.push_back(std::move(c));
  return object;
}

void ReadTransform(Build& b, const json& t, GameObject& object, const std::string& where) {
  if (!t.is_object()) {
    Error(b, where, "expected an object with position, rotation and scale");
    return;
  }
  Transform& tr = object.transform();
  for (auto it = t.begin(); it != t.end(); ++it) {
    const json& v = it.value();
    auto vec = [&](Vec3 fallback) -> std::optional<Vec3> {
      if (!v.is_array() || v.size() < 2 || v.size() > 3 ||
          !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); })) {
        Error(b, where + "/" + it.key(), "expected [x, y] or [x, y, z]");
        return std::nullopt;
      }
      return Vec3{v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : fallback.z};
    };
    if (it.key() == "position") {
      if (auto p = vec({0, 0, 0})) tr.SetLocalPosition(*p);
    } else if (it.key() == "scale") {
      if (auto s = vec({1, 1, 1})) tr.SetLocalScale(*s);
    } else if (it.key() == "rotation") {
      if (v.is_number()) tr.SetLocalRotation(v.get<float>());
      else Error(b, where + "/rotation", "expected degrees as a number");
    } else {
      Error(b, where + "/" + it.key(), "unknown transform key (expected position, rotation or scale)");
    }
  }
}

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
    Error(b, where + "/type", "unknown component type '" + type + "'");
    return;
  }
  if (data.contains("enabled")) {
    if (data["enabled"].is_boolean()) component->SetEnabled(data["enabled"].get<bool>());
    else Error(b, where + "/enabled", "expected true or false");
  }
  std::vector<std::string> fieldErrors;
  JsonFieldReader reader(data, where, fieldErrors, b.references);
  component->Fields(reader);
  reader.ReportUnknown(type);
  const std::string problem = component->Validate();
  if (!problem.empty()) fieldErrors.push_back(where + ": " + problem);
  b.checks.push_back({component, b.file, where});
  for (const std::string& e : fieldErrors) {
    if (b.errors.size() < kMaxErrors) b.errors.push_back(b.file + ": " + e);
  }
}

GameObject* BuildObject(Build& b, const json& data, GameObject* parent, const std::string& where) {
  if (!data.is_object()) {
    Error(b, where, "expected an object");
    return nullptr;
  }
  static const char* const kKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children", "template"};
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
      Error(b, where + "/" + it.key(), "unknown object key (expected name, tag, layer, active, transform, "
                                       "components, children or template)");
    }
  }
  GameObject* object = nullptr;
  if (data.contains("template")) {
    if (!data["template"].is_string()) {
      Error(b, where + "/template", "expected a template name");
      return nullptr;
    }
    object = BuildTemplateRoot(b, data["template"].get<std::string>(), parent, where);
    if (object == nullptr) return nullptr;
  }
  if (data.contains("name") && !data["name"].is_string()) Error(b, where + "/name", "expected a string");
  const std::string name = data.value("name", object != nullptr ? object->name() : std::string("Object"));
  if (name.empty() || name.find('/') != std::string::npos) Error(b, where + "/name", "names are not empty and hold no '/'");
  if (object == nullptr) object = &b.scene.CreateObject(name, parent);
  object->SetName(name);
  if (data.contains("tag")) {
    if (data["tag"].is_string()) object->SetTag(data["tag"].get<std::string>());
    else Error(b, where + "/tag", "expected a string");
  }
  if (data.contains("layer")) {
    const int layer = data["layer"].is_string() ? Layers::NameToLayer(data["layer"].get<std::string>()) : -1;
    if (layer < 0) Error(b, where + "/layer", "no layer called " + data["layer"].dump());
    else object->SetLayer(layer);
  }
  if (data.contains("transform")) ReadTransform(b, data["transform"], *object, where + "/transform");
  if (data.contains("components")) {
    const json& list = data["components"];
    if (!list.is_array()) Error(b, where + "/components", "expected a list");
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      ReadComponent(b, list[i], *object, where + "/components/" + std::to_string(i));
    }
  }
  if (data.contains("children")) {
    const json& list = data["children"];
    if (!list.is_array()) Error(b, where + "/children", "expected a list");
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      BuildObject(b, list[i], object, where + "/children/" + std::to_string(i));
    }
  }
  if (data.contains("active")) {
    if (data["active"].is_boolean()) object->SetActive(data["active"].get<bool>());
    else Error(b, where + "/active", "expected true or false");
  }
  return object;
}

bool CarriesType(const GameObject& object, const std::string& type) {
  if (type.empty() || !TypeRegistry::Instance().Has(type)) return true;
  for (const auto& c : object.Components()) {
    if (c->TypeName() == type) return true;
  }
  return false;
}

void ResolveSceneReferences(Build& b) {
  for (PendingReference& r : b.references) {
    GameObject* target = b.scene.FindByPath(r.path);
    if (target == nullptr) {
      Error(b, r.where, "no object at path '" + r.path + "'");
      continue;
    }
    if (!CarriesType(*target, r.requiredType)) {
      Error(b, r.where, "object '" + r.path + "' has no " + r.requiredType);
      continue;
    }
    *r.target = target;
  }
}

// Runs ValidateReferences once per component, reporting at the entry that set it last.
void CheckReferences(Build& b) {
  std::unordered_set<const Component*> seen;
  for (auto it = b.checks.rbegin(); it != b.checks.rend(); ++it) {
    if (!seen.insert(it->component).second) continue;
    const std::string problem = it->component->ValidateReferences();
    if (!problem.empty() && b.errors.size() < kMaxErrors) b.errors.push_back(it->file + ": " + it->where + ": " + problem);
  }
}
}  // namespace

std::string LoadResult::Message() const {
  std::string text;
  for (const std::string& e : errors) text += (text.empty() ? "" : "\n") + e;
  return text;
}

void SceneLoader::Install(Scene& scene) { scene.SetTemplateFactory(&SceneLoader::InstantiateTemplate); }

void SceneLoader::ClearCache() { TemplateCache().clear(); }

LoadResult SceneLoader::LoadScene(Scene& scene, std::string_view name) {
  LoadResult result;
  if (!AssetPaths::IsValidSceneName(name)) {
    result.errors.push_back("'" + std::string(name) + "' is not a scene name (letters, digits and '_' only)");
    return result;
  }
  const std::string path = AssetPaths::SceneFile(name);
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
  Install(scene);
  Build b{scene, file, result.errors, {}, nullptr, 0, {}};
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    Error(b, "/objects", "expected a list of objects");
    return result;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "objects" && it.key() != "comment") Error(b, "/" + it.key(), "unknown scene key (expected objects)");
  }
  scene.BeginBatch();
  const json& objects = document["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) BuildObject(b, objects[i], nullptr, "/objects/" + std::to_string(i));
  ResolveSceneReferences(b);
  CheckReferences(b);
  if (!result.ok()) {
    // Throw the half-built objects away before any creation step runs.
    for (const auto& o : scene.Objects()) {
      if (o->transform().Parent() == nullptr) scene.Destroy(*o);
    }
  }
  scene.EndBatch();
  return result;
}

GameObject* SceneLoader::InstantiateTemplate(Scene& scene, const TemplateRef& templ, GameObject* parent) {
  std::vector<std::string> errors;
  Build b{scene, "template '" + templ.name + "'", errors, {}, nullptr, 0, {}};
  scene.BeginBatch();
  GameObject* root = BuildTemplateRoot(b, templ.name, parent, "");
  CheckReferences(b);
  if (!errors.empty()) {
    for (const std::string& e : errors) LogError(e);
    if (root != nullptr) scene.Destroy(*root);
    root = nullptr;
  }
  scene.EndBatch();
  return root;
}

LoadResult SceneLoader::CheckTemplate(std::string_view name) {
  LoadResult result;
  Scene scratch("TemplateCheck");
  Install(scratch);
  Build b{scratch, "template '" + std::string(name) + "'", result.errors, {}, nullptr, 0, {}};
  scratch.BeginBatch();
  GameObject* root = BuildTemplateRoot(b, std::string(name), nullptr, "");
  if (root != nullptr) scratch.Destroy(*root);
  scratch.EndBatch();
  return result;
}

}  // namespace engine
