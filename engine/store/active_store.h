#pragma once
// The progress store of the running program. The program opens it at start; tests install a
// store of their own (a temporary file or memory).

namespace engine {

class KeyValueStore;

// The store in use; a memory-only store is made on first use when none was installed.
KeyValueStore& ActiveStore();
// Installs the store the game reads and writes (not owned; nullptr goes back to the default).
void SetActiveStore(KeyValueStore* store);

}  // namespace engine
