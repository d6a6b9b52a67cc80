#pragma once
// The one place that includes the coroutine header. libc++ 13 (the browser build's library)
// only has <experimental/coroutine>; everything else uses vantle::coro.

#if __has_include(<coroutine>)
#include <coroutine>
namespace vantle::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace vantle::coro
#else
#include <experimental/coroutine>
namespace vantle::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace vantle::coro
#endif
