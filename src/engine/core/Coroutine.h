// The coroutine types, from <coroutine> where the standard library has it and from
// <experimental/coroutine> where it has only that (the web build's library), under one name.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace starlane::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace starlane::coro
#else
#include <experimental/coroutine>
namespace starlane::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace starlane::coro
#endif
