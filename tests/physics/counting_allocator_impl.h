#pragma once
// The counting global operator new behind counting_allocator.h. Include in one file per program.

#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/physics/counting_allocator.h"

namespace engine::testing {
int gAllocationCount = 0;
bool gCountingAllocations = false;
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
// The nothrow forms too, so that every allocation is counted and freed by the same allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (engine::testing::gCountingAllocations) ++engine::testing::gAllocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (engine::testing::gCountingAllocations) ++engine::testing::gAllocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
