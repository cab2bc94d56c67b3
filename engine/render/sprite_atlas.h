#pragma once
// Every sprite frame of the game by name ("player_run_0"), read from assets/sprites/*.json.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/sprite_sheet.h"

namespace engine {

class SpriteAtlas final {
 public:
  SpriteAtlas() = default;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // The program's atlas: every sheet under AssetPaths::Root()/sprites, loaded on first use.
  static SpriteAtlas& Get();

  // Adds every <sheet>.json of a folder; returns the problems found (one line each), "" if none.
  std::string LoadFolder(const std::string& folder);
  // Adds one sheet from its JSON file; returns "" or what is wrong with it.
  std::string LoadSheet(const std::string& jsonPath);

  // The frame called name, or nullptr.
  const SpriteFrame* Find(std::string_view name) const;
  // Like Find, but logs an unknown name once per program run.
  const SpriteFrame* Resolve(std::string_view name) const;
  // A frame sequence declared by a sheet, or nullptr.
  const SheetAnimation* FindAnimation(std::string_view name) const;

  const std::vector<SpriteSheet>& Sheets() const { return sheets_; }
  SpriteSheet& Sheet(int index) { return sheets_[static_cast<std::size_t>(index)]; }
  std::size_t FrameCount() const { return frames_.size(); }
  const SpriteFrame& FrameAt(std::size_t i) const { return *frames_[i]; }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

  std::vector<SpriteSheet> sheets_;
  // Frames live behind pointers so that draw commands and caches can hold them for the run.
  std::vector<std::unique_ptr<SpriteFrame>> frames_;
  std::vector<std::unique_ptr<SheetAnimation>> animations_;
  NameIndex byName_;
  NameIndex animationsByName_;
  mutable std::unordered_set<std::string, NameHash, std::equal_to<>> reportedUnknown_;
};

}  // namespace engine
