#pragma once
// Reading declared fields from scene JSON and writing them to the state dump.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"

namespace engine {

class Component;

// An object reference waiting for every object of the file to exist.
struct PendingReference {
  ObjectRef* target = nullptr;
  std::string path;           // as written in the data
  std::string requiredType;   // component the object must carry ("" = any)
  std::string where;          // JSON path, for the error message
};

// Loads the fields a component declares from one JSON object. Unknown keys, wrong types and
// missing assets become errors "<json path>: <what was expected>".
class JsonFieldReader final : public FieldVisitor {
 public:
  // where must outlive the reader (it names the place in messages).
  JsonFieldReader(const nlohmann::json& fields, std::string_view where, std::vector<std::string>& errors,
                  std::vector<PendingReference>& references);
  void Visit(const FieldInfo& field) override;
  // Reports keys that no declared field took.
  void ReportUnknown(std::string_view typeName);

 private:
  void Error(const FieldInfo& field, const std::string& expected);
  bool ReadAsset(const FieldInfo& field, const nlohmann::json& value, AssetName& out);

  const nlohmann::json& fields_;
  std::string_view where_;
  std::vector<std::string>& errors_;
  std::vector<PendingReference>& references_;
  // The keys of fields_ that a field took (they live in fields_).
  std::vector<std::string_view> used_;
};

// Writes every declared field of a component into a JSON object.
class JsonFieldWriter final : public FieldVisitor {
 public:
  explicit JsonFieldWriter(nlohmann::json& out) : out_(out) {}
  void Visit(const FieldInfo& field) override;

 private:
  nlohmann::json& out_;
};

// Text from data as error messages quote it: at most a few hundred characters, unprintable bytes
// escaped ("\x01"); Quoted puts it in single quotes, QuotedJson writes a JSON value the same way.
std::string Shortened(std::string_view text);
std::string Quoted(std::string_view text);
std::string QuotedJson(const nlohmann::json& value);

// Checks that an asset name of a kind exists (sprites are checked by the renderer's atlas).
using AssetCheck = std::function<bool(FieldKind kind, const std::string& name)>;
void SetSpriteCheck(std::function<bool(const std::string&)> check);
// Tile grids name pictures more freely than sprites do (animations, edge and run families: see
// tile_drawing.h); the renderer installs the check that knows them.
void SetTileSpriteCheck(std::function<bool(const std::string&)> check);
bool TileSpriteExists(const std::string& name);
bool AssetExists(FieldKind kind, const std::string& name);
// Sound, animation and template files that AssetExists found are taken as there from then on, as
// the parsed templates are kept, until this is called (SceneLoader::ClearCache calls it; so does a
// change of the assets folder).
void ForgetFoundAssets();

}  // namespace engine
