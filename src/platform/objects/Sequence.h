#pragma once
// Sequences: procedures that run one step, wait, and go on later on the main loop, written as
// C++20 coroutines returning Sequence.
//
//   Sequence Blink() {
//     for (;;) { Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   StartSequence(Blink());           // per-frame sequence owned by this component
//   StartTimedSequence(Flight(ref));  // timed sequence tied to no object
//
// The first step always runs inside the starting call. A wait resumes the sequence at the
// earliest in the next frame:
//   WaitFrame()      the next frame;
//   WaitSeconds(s)   once s seconds of scaled time have passed (never at time scale 0);
//   WaitMs(n)        once n milliseconds of the unscaled clock have passed.
// Per-frame sequences resume in the frame's sequence phase and only while their component is
// active and enabled; they end with it. Timed sequences resume in the timed phase; they must
// test their Refs after every wait and end (co_return) when their objects are gone.
// An exception escaping a step is logged and ends that sequence only.

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/objects/Coroutine.h"

namespace vantle {

// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind : uint8_t { Frame, ScaledTime, UnscaledTime };
  Kind kind = Kind::Frame;
  uint64_t frame = 0;  // the frame in which the wait began
  double until = 0;    // the clock reading at which it is over
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The awaitables. Each records its wait in the promise; the scheduler decides when it is over.
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept { handle.promise().wait = wait; }
  void await_resume() const noexcept {}
};

WaitAwaiter WaitFrame();
WaitAwaiter WaitSeconds(float seconds);
WaitAwaiter WaitMs(int milliseconds);

// Identifies one started sequence, for StopSequence. 0 is no sequence.
using SequenceId = uint64_t;

// Starts a timed sequence on the current engine; its first step runs before this returns.
SequenceId StartTimedSequence(Sequence sequence);

}  // namespace vantle
