// The counting operator new behind allocation_counter.h; benchmark programs link it too.

#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Neither variable is atomic, so a count holds only when one thread allocates while counting is
// on.
long gAllocations = 0;
bool gCounting = false;

// Returns null when malloc fails: the throwing forms turn that into bad_alloc, the nothrow forms
// pass it on.
void* Allocate(std::size_t size) {
  if (gCounting) ++gAllocations;
  // malloc(0) may return null, which the callers would take for a failure, so an empty request
  // asks for one byte.
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

namespace testing_support {
void StartCountingAllocations() {
  gAllocations = 0;
  gCounting = true;
}
long StopCountingAllocations() {
  gCounting = false;
  return gAllocations;
}
// Reads the shared total, so a second counter started inside the first sets both back to zero.
long CountAllocations::Count() const { return gAllocations; }
}  // namespace testing_support

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// The memory comes from malloc, so the delete forms must all end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
