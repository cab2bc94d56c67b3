#include "engine/store/store_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

constexpr const char* kStoreFolder = "sprout-run";
constexpr const char* kStoreFile = "progress.db";

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string StorePathFor(std::string_view xdgDataHome, std::string_view home) {
  namespace fs = std::filesystem;
  fs::path base;
  // The XDG rule: a relative $XDG_DATA_HOME is invalid and ignored.
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
    base = fs::path(xdgDataHome);
  } else if (!home.empty()) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  // Normalised so that "/data/" and "/data//" give the same path as "/data".
  return (base.lexically_normal() / kStoreFolder / kStoreFile).string();
}

std::string DefaultStorePath() {
  std::string path = StorePathFor(Env("XDG_DATA_HOME"), Env("HOME"));
  if (path.empty()) {
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) path = StorePathFor({}, entry->pw_dir);
  }
  return path.empty() ? std::string(kStoreFile) : path;
}

}  // namespace engine
