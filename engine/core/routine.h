#pragma once
// Timed routines: C++20 coroutines owned by a component. Start one with
// Component::StartRoutine(MyRoutine()); inside, `co_await WaitSeconds(1.5f);` waits in scaled game
// time and `co_await NextFrame();` waits for the next frame's routine step.
//
//   Routine Blink() {
//     for (int i = 0; i < 10; ++i) { sprite.visible = !sprite.visible; co_await WaitSeconds(0.1f); }
//   }

#include <coroutine>
#include <cstddef>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Seconds, Frame };
  Kind kind = Kind::None;
  float seconds = 0.0f;
};

class Routine final {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Routine frames come from a pool, so starting routines in play allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  RoutineWait wait;
  // A wait of 0 or less still yields until the next routine step, like the next frame.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time.
inline WaitAwaiter WaitSeconds(float seconds) { return {{RoutineWait::Kind::Seconds, seconds}}; }
// Waits until the next frame's routine step.
inline WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0.0f}}; }

}  // namespace engine
