/*
 * Builds paths into the assets folder and checks names and files against it. Names are judged as
 * text alone, while Exists and IsInsideRoot look at the disk. The root is one process-wide value
 * that SetRoot can replace.
 */
#include "engine/scene/asset_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace engine {

namespace {
std::string& RootValue() {
#ifdef GAME_ASSET_DIR
  static std::string root = GAME_ASSET_DIR;
#else
  static std::string root = "assets";
#endif
  return root;
}
bool IsNameChar(char c, bool allowDash) {
  // The cast is required: isalnum is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (allowDash && c == '-');
}
}  // namespace

const std::string& AssetPaths::Root() { return RootValue(); }
void AssetPaths::SetRoot(std::string root) { RootValue() = std::move(root); }

bool AssetPaths::IsValidSceneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!IsNameChar(c, false)) return false;
  }
  return true;
}

bool AssetPaths::IsValidAssetName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  // Starts true and is set again at each '/', which refuses "/a", "a//b" and "a/". Dots are no
  // name characters, so ".." fails as well.
  bool segmentEmpty = true;
  for (char c : name) {
    if (c == '/') {
      if (segmentEmpty) return false;
      segmentEmpty = true;
      continue;
    }
    if (!IsNameChar(c, true)) return false;
    segmentEmpty = false;
  }
  return !segmentEmpty;
}

std::string AssetPaths::SceneFile(std::string_view name) {
  const std::string stem = Root() + "/scenes/" + std::string(name);
  for (const char* extension : {".json", ".tmx", ".tmj"}) {
    // Any file there counts, so one that links out of the folder is refused by name when loaded.
    struct stat st{};
    if (::stat((stem + extension).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return stem + extension;
  }
  return Scene(name);
}

bool AssetPaths::Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsInsideRoot(path);
}

bool AssetPaths::IsInsideRoot(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  if (error) return true;  // nothing there: opening it says so
  const fs::path root = fs::canonical(Root(), error);
  if (error) return false;
  // Compares whole path components, so "assets2" doesn't pass as inside "assets", as it would with
  // a text prefix.
  auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return rootEnd == root.end();
}

}  // namespace engine
