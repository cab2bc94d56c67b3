#pragma once
// Counts heap allocations made through operator new while a CountAllocations is alive. Include
// this header in exactly one source file of a test program: it replaces the global operator new.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::testing {

inline int gAllocationCount = 0;
inline bool gCountingAllocations = false;

// Counts the allocations made during its lifetime.
class CountAllocations final {
 public:
  CountAllocations() {
    gAllocationCount = 0;
    gCountingAllocations = true;
  }
  ~CountAllocations() { gCountingAllocations = false; }
  int Count() const { return gAllocationCount; }
};

}  // namespace engine::testing

// The replacements pair malloc with free on purpose; GCC cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (engine::testing::gCountingAllocations) ++engine::testing::gAllocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (engine::testing::gCountingAllocations) ++engine::testing::gAllocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
