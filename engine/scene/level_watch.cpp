/*
 * Hashes the paths, change times and sizes of files under the assets folder, and loads the running
 * level again when the hash differs from the last one. Step counts frames and compares
 * fingerprints; Reload notes where the player is, drops the cached data, loads the level by name
 * and places the new player there.
 */
#include "engine/scene/level_watch.h"

#include <dirent.h>
#include <sys/stat.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/asset_paths.h"

namespace engine {

namespace {

constexpr int kMaxDepth = 8;

// FNV-1a over each file's path, change time and size; folders of sounds are skipped (levels do
// not name them by file and they are many).
void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
}

// stat follows symbolic links, so a link back to a parent folder is followed until the depth bound
// ends it. Entries that cannot be opened or examined are left out of the hash.
void Walk(const std::string& dir, std::uint64_t& h, int depth) {
  if (depth > kMaxDepth) return;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.' || (depth == 0 && name == "sounds")) continue;
    const std::string path = dir + "/" + name;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      Walk(path, h, depth + 1);
      continue;
    }
    Mix(h, path.data(), path.size());
    Mix(h, &st.st_mtim.tv_sec, sizeof st.st_mtim.tv_sec);
    Mix(h, &st.st_mtim.tv_nsec, sizeof st.st_mtim.tv_nsec);
    Mix(h, &st.st_size, sizeof st.st_size);
  }
  ::closedir(d);
}

// Looks at root objects only: a player parented to another object is not found, so its place is
// not restored.
GameObject* FindPlayer(const Scene& scene) {
  for (const auto& o : scene.Objects()) {
    if (!o->IsDestroying() && o->transform().Parent() == nullptr && o->CompareTag("Player")) return o.get();
  }
  return nullptr;
}

}  // namespace

LevelWatch::LevelWatch(SceneManager& manager) : manager_(manager), fingerprint_(Fingerprint()) {}

std::uint64_t LevelWatch::Fingerprint() {
  std::uint64_t h = 14695981039346656037ull;
  Walk(AssetPaths::Root(), h, 0);
  return h;
}

bool LevelWatch::Step() {
  if (++frames_ < kFramesBetweenLooks) return false;
  frames_ = 0;
  const std::uint64_t now = Fingerprint();
  if (now == fingerprint_) return false;
  // Stored before the reload, so a level that fails to load is tried once per edit and not again
  // at each look.
  fingerprint_ = now;
  if (manager_.Active() == nullptr || manager_.LoadPending()) return false;
  Reload();
  return true;
}

void LevelWatch::Reload() {
  const std::string name = manager_.ActiveName();
  const GameObject* player = FindPlayer(*manager_.Active());
  const bool hadPlayer = player != nullptr;
  // Values are kept, not the pointer: after a successful load the active scene has its own player
  // object.
  Vec3 position, scale;
  if (hadPlayer) {
    position = player->transform().Position();
    scale = player->transform().LocalScale();
  }
  // Without this, templates parsed earlier would be used again and an edit to one would not show.
  SceneLoader::ClearCache();
  Log("watch: '" + name + "' changed on disk; loading it again");
  // A level that no longer loads keeps the old one running and shows why.
  if (!manager_.LoadNow(name).ok()) return;
  if (!hadPlayer) return;
  if (GameObject* again = FindPlayer(*manager_.Active())) {
    again->transform().SetPosition(position);
    again->transform().SetLocalScale(scale);
  }
}

}  // namespace engine
