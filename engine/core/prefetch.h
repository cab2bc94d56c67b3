#pragma once
// Asking the caches for memory ahead of its use. The passes over thousands of objects read a few
// fields of each, and once their objects outgrow the caches each read would wait for memory: a
// request some objects ahead overlaps those waits. A request changes no result.

#include <cstddef>

namespace engine {

// Asks for every cache line of size bytes from object.
inline void PrefetchObject(const void* object, std::size_t size) {
  const char* p = static_cast<const char*>(object);
  for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(p + at);
  __builtin_prefetch(p + size - 1);
}

// Only lists of this many items on ask ahead: shorter ones stay in the caches from one frame to
// the next, and the asking would cost more than it saves.
constexpr std::size_t kPrefetchFrom = 2048;
// A pass over n items asks for those below this index: all of a long list, none of a short one.
inline std::size_t PrefetchLimit(std::size_t n) { return n >= kPrefetchFrom ? n : 0; }

}  // namespace engine
