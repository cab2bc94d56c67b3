/*
 * Turns JSON sheet descriptions into frames and animations that are looked up by name. The first
 * call of Get runs LoadFolder, which passes each file in sorted order to LoadSheet. That stores
 * the records in vectors and their indices in the name maps, which Find, Resolve and FindAnimation
 * then read. Names are shared across sheets and the first definition wins, so load order matters.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/json_file.h"

namespace engine {

namespace {

// Scene files name sprites; the loader asks the atlas whether they exist.
const bool kSpriteCheckInstalled = [] {
  // Only the callback is stored during static initialisation. The atlas and its files are not
  // touched until a name is first checked.
  SetSpriteCheck([](const std::string& name) { return SpriteAtlas::Get().Find(name) != nullptr; });
  return true;
}();

// Leaves out unchanged and returns false when the key is missing or the value is not stored as an
// integer: 16 passes, 16.0 does not.
bool ReadInt(const nlohmann::json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  out = it->get<int>();
  return true;
}

// Accepts integers too. On failure out keeps its value, so callers can ignore the result for
// optional fields and keep the default.
bool ReadFloat(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

SpriteAtlas& SpriteAtlas::Get() {
  static SpriteAtlas atlas;
  // The initialiser of this second static runs once, after atlas is constructed, so later calls
  // skip the loading. Problems are logged and the sheets that did load stay usable.
  static const bool loaded = [] {
    const std::string problems = atlas.LoadFolder(AssetPaths::Root() + "/sprites");
    if (!problems.empty()) LogError("sprites: " + problems);
    return true;
  }();
  (void)loaded;
  return atlas;
}

std::string SpriteAtlas::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  // With ec, a folder that cannot be opened gives an empty loop instead of an exception, so the
  // error is tested after it.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  }
  if (ec) return "cannot read the folder " + folder + ": " + ec.message();
  // Sorted, so that a name defined twice resolves the same way on every machine.
  std::sort(files.begin(), files.end());
  std::string problems;
  for (const std::string& file : files) {
    // A bad sheet adds its message and the loop goes on to the next file.
    const std::string problem = LoadSheet(file);
    if (!problem.empty()) problems += (problems.empty() ? "" : "\n") + problem;
  }
  return problems;
}

std::string SpriteAtlas::LoadSheet(const std::string& jsonPath) {
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) return jsonPath + ": cannot open";
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const ParsedFile file = ParseJson(text, jsonPath);
  if (!file.ok) return file.error;
  const nlohmann::json& doc = file.document;
  if (!doc.is_object()) return jsonPath + ": not a JSON object";
  auto image = doc.find("image");
  auto frames = doc.find("frames");
  if (image == doc.end() || !image->is_string()) return jsonPath + "/image: expected a file name";
  if (frames == doc.end() || !frames->is_object()) return jsonPath + "/frames: expected an object of frames";
  // The picture lies beside its sheet: a plain file name, so no sheet can reach outside assets/.
  const std::string imageName = image->get<std::string>();
  if (imageName.empty() || imageName == "." || imageName == ".." ||
      imageName.find_first_of("/\\") != std::string::npos) {
    return jsonPath + "/image: expected the name of a file beside the sheet, got " + Quoted(imageName);
  }

  SpriteSheet sheet;
  sheet.name = std::filesystem::path(jsonPath).stem().string();
  sheet.imagePath = (std::filesystem::path(jsonPath).parent_path() / imageName).string();
  // A missing key keeps the default of 32, while a present value of another type rejects the
  // sheet.
  if (doc.contains("pixelsPerUnit") && !ReadFloat(doc, "pixelsPerUnit", sheet.pixelsPerUnit)) {
    return jsonPath + "/pixelsPerUnit: expected a number";
  }
  // SizeInUnits divides by this value: a 64 pixel frame at 32 per unit is 2 units wide.
  if (sheet.pixelsPerUnit <= 0.0f) return jsonPath + "/pixelsPerUnit: expected a positive number";
  // The index this sheet will get once it is pushed at the end. No return lies between here and
  // that push, so the frames' index becomes valid.
  const int sheetIndex = static_cast<int>(sheets_.size());

  std::string problems;
  auto problem = [&](const std::string& line) { problems += (problems.empty() ? "" : "\n") + line; };
  for (auto it = frames->begin(); it != frames->end(); ++it) {
    const std::string where = jsonPath + "/frames/" + it.key();
    auto frame = std::make_unique<SpriteFrame>();
    frame->name = it.key();
    frame->sheet = sheetIndex;
    frame->pixelsPerUnit = sheet.pixelsPerUnit;
    const auto& f = it.value();
    // The size must be positive because tiled drawing divides by it. A bad frame is reported and
    // skipped, and the rest of the sheet still loads.
    if (!f.is_object() || !ReadInt(f, "x", frame->x) || !ReadInt(f, "y", frame->y) || !ReadInt(f, "w", frame->w) ||
        !ReadInt(f, "h", frame->h) || frame->w <= 0 || frame->h <= 0 || frame->x < 0 || frame->y < 0) {
      problem(where + ": expected integer x, y and positive w, h");
      continue;
    }
    ReadFloat(f, "pivotX", frame->pivotX);
    ReadFloat(f, "pivotY", frame->pivotY);
    if (byName_.find(frame->name) != byName_.end()) {
      problem(where + ": frame name already used by another sheet; the first one is kept");
      continue;
    }
    // The index is taken before the push, so it is the slot the frame is about to fill. Swapping
    // the two lines would point the name one past it.
    byName_.emplace(frame->name, frames_.size());
    frames_.push_back(std::move(frame));
  }

  if (auto anims = doc.find("animations"); anims != doc.end() && anims->is_object()) {
    for (auto it = anims->begin(); it != anims->end(); ++it) {
      const std::string where = jsonPath + "/animations/" + it.key();
      auto anim = std::make_unique<SheetAnimation>();
      anim->name = it.key();
      const auto& a = it.value();
      // The key is checked first because operator[] on a const JSON object requires it to exist.
      if (!a.is_object() || !a.contains("frames") || !a["frames"].is_array()) {
        problem(where + ": expected {\"frames\": [...], \"fps\", \"loop\"}");
        continue;
      }
      for (const auto& name : a["frames"]) {
        // Find sees this sheet's frames and those of sheets loaded earlier, so a.json cannot use a
        // frame that only b.json defines.
        const SpriteFrame* f = name.is_string() ? Find(name.get<std::string>()) : nullptr;
        if (f == nullptr) {
          problem(where + ": unknown frame " + name.dump());
          continue;
        }
        anim->frames.push_back(f);
      }
      ReadFloat(a, "fps", anim->fps);
      if (auto loop = a.find("loop"); loop != a.end() && loop->is_boolean()) anim->loop = loop->get<bool>();
      // An animation left with no valid frame is dropped, so a stored one has at least one frame.
      // For a repeated name the first is kept.
      if (anim->frames.empty() || animationsByName_.count(anim->name) != 0) continue;
      animationsByName_.emplace(anim->name, animations_.size());
      animations_.push_back(std::move(anim));
    }
  }
  sheets_.push_back(std::move(sheet));
  return problems;
}

const SpriteFrame* SpriteAtlas::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : frames_[it->second].get();
}

// Works in a const method because the set of reported names is mutable. An empty name means no
// sprite and is not logged.
const SpriteFrame* SpriteAtlas::Resolve(std::string_view name) const {
  if (const SpriteFrame* f = Find(name)) return f;
  if (!name.empty() && reportedUnknown_.find(name) == reportedUnknown_.end()) {
    reportedUnknown_.emplace(name);
    LogWarning("sprites: no frame called '" + std::string(name) + "'; nothing is drawn for it");
  }
  return nullptr;
}

const SheetAnimation* SpriteAtlas::FindAnimation(std::string_view name) const {
  auto it = animationsByName_.find(name);
  return it == animationsByName_.end() ? nullptr : animations_[it->second].get();
}

}  // namespace engine
