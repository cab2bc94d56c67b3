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

}  // namespace engine
