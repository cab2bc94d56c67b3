#pragma once
// Counts heap allocations made through operator new while counting is on, so a test can hold a
// frame loop to allocating nothing. Every test program links the counting operator new.

namespace testing_support {

// Starts counting from zero.
void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
long StopCountingAllocations();

// Counts the allocations made during its lifetime.
class CountAllocations final {
 public:
  CountAllocations() { StartCountingAllocations(); }
  ~CountAllocations() { StopCountingAllocations(); }
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  // The allocations so far.
  long Count() const;
};

}  // namespace testing_support
