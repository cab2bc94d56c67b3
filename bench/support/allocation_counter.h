#pragma once
// Counts heap allocations made through operator new while counting is switched on, so a
// benchmark can report allocations per call or per frame. Every benchmark program links it.

namespace bench {

// Starts counting from zero.
void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
long StopCountingAllocations();

}  // namespace bench
