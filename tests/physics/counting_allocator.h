#pragma once
// Counts heap allocations made through operator new while a CountAllocations is alive. The
// replacement operator new lives in counting_allocator_impl.h, included by exactly one source of
// each test program (tests/physics/counting_allocator_test.cpp for test_physics,
// tests/game/motion/counting_allocator_test.cpp for test_game).

namespace engine::testing {

extern int gAllocationCount;
extern bool gCountingAllocations;

// Counts the allocations made during its lifetime.
class CountAllocations final {
 public:
  CountAllocations() {
    gAllocationCount = 0;
    gCountingAllocations = true;
  }
  ~CountAllocations() { gCountingAllocations = false; }
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  int Count() const { return gAllocationCount; }
};

}  // namespace engine::testing
