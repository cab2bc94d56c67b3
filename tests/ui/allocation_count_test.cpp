// The counting global operator new behind allocation_count.h (no tests here).
#include <cstdlib>
#include <new>

#include "tests/ui/allocation_count.h"

namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

namespace {
void* Allocate(std::size_t size) {
  if (gCounting) ++gAllocations;
  return std::malloc(size != 0 ? size : 1);
}
}  // namespace

// Every plain form is replaced, so that nothing allocated here is freed by another allocator.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace engine::testing_ui {

void StartCountingAllocations() {
  gAllocations = 0;
  gCounting = true;
}

long StopCountingAllocations() {
  gCounting = false;
  return gAllocations;
}

}  // namespace engine::testing_ui
