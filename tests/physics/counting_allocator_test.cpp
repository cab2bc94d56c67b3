// The counting operator new of test_physics (no tests here).
#include "tests/physics/counting_allocator_impl.h"
