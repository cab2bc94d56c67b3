#include "engine/core/routine.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
// Size classes of 64 bytes up to 1 KiB; larger frames go to the heap directly.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 16;

struct FramePool {
  std::array<std::vector<void*>, kClasses> free;
  ~FramePool() {
    for (auto& list : free) {
      for (void* p : list) ::operator delete(p);
    }
  }
};
FramePool& Pool() {
  static FramePool pool;
  return pool;
}
std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  auto& list = Pool().free[c];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  return ::operator new((c + 1) * kClassBytes);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  Pool().free[c].push_back(p);
}

void Routine::promise_type::unhandled_exception() {
  // Nothing may throw across the frame loop: a throwing routine is a programming error.
  LogError("a routine threw an exception");
  std::terminate();
}

}  // namespace engine
