/*
 * Keeps a plain pointer to the installed store, so its owner must install another or nullptr
 * before destroying it.
 */
#include "engine/store/active_store.h"

#include <memory>

#include "engine/store/key_value_store.h"

namespace engine {

namespace {
KeyValueStore* gStore = nullptr;
}

KeyValueStore& ActiveStore() {
  if (gStore != nullptr) return *gStore;
  static std::unique_ptr<KeyValueStore> fallback = KeyValueStore::OpenTemporary();
  return *fallback;
}

void SetActiveStore(KeyValueStore* store) { gStore = store; }

}  // namespace engine
