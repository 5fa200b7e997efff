// The one place coroutines are included from: <coroutine> where the library has it,
// <experimental/coroutine> on older libc++ (the WebAssembly toolchain).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
