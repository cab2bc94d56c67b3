// The counting global operator new behind allocation_count.h (no tests here).
#include <cstdlib>
#include <new>

#include "tests/render/allocation_count.h"

namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

// malloc(0) may return null without having failed, so an empty request asks for one byte. After
// that, null means out of memory and becomes bad_alloc.
void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine::testing_render {

void StartCountingAllocations() {
  // Cleared before counting is switched on, so a new run starts at zero.
  gAllocations = 0;
  gCounting = true;
}

long StopCountingAllocations() {
  gCounting = false;
  return gAllocations;
}

}  // namespace engine::testing_render
