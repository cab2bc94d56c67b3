#pragma once
// Counts heap allocations while asked to, so a test can hold a frame loop to allocating nothing.
// The counting operator new lives in allocation_count_test.cpp, a file of its own.

namespace engine::testing_render {

// Starts counting from zero.
void StartCountingAllocations();
// Stops counting and returns how many allocations were made since the start.
long StopCountingAllocations();

}  // namespace engine::testing_render
