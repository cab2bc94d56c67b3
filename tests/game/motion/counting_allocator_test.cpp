// The counting operator new of test_game (no tests here); tests include
// "tests/physics/counting_allocator.h" to use it.
#include "tests/physics/counting_allocator_impl.h"
