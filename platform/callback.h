// A stored handler: a callable held by value, in place of std::function, for taps, hooks,
// delayed calls and events.
//
// Its target lives on the heap, and copies of a callback share it, so the target is only ever
// called as const (a lambda that changes its own captures does not compile): sharing is then
// indistinguishable from copying, and a copy allocates nothing. Each target type costs one
// call thunk and one destroy function, rather than std::function's clone, manager and type
// queries; the browser's wasm holds some fifty handler types. Calling an empty callback is a
// programming error.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace platform {

namespace callback_detail {

// What every target starts with: how many callbacks hold it, and how to destroy it.
struct Shared {
  int holders = 1;
  void (*destroy)(Shared*) = nullptr;
};
void hold(Shared* target);   // one more holder; nothing for no target
void letGo(Shared* target);  // one holder fewer: the last one destroys the target

}  // namespace callback_detail

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
  struct Target : callback_detail::Shared {
    R (*call)(const Target&, Args...) = nullptr;
  };
  template <class F>
  struct Holding : Target {
    explicit Holding(F f) : function(std::move(f)) {
      this->destroy = [](callback_detail::Shared* target) { delete static_cast<Holding*>(target); };
      this->call = [](const Target& target, Args... args) -> R {
        return static_cast<const Holding&>(target).function(std::forward<Args>(args)...);
      };
    }
    const F function;
  };

 public:
  Callback() = default;
  Callback(std::nullptr_t) {}
  // Any callable that can be called as const with Args and gives something R takes.
  template <class F, class Function = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<Function, Callback> &&
                                     std::is_invocable_r_v<R, const Function&, Args...>>>
  Callback(F&& function) {
    if constexpr (std::is_pointer_v<std::remove_reference_t<F>>) {
      if (function == nullptr) return;  // a null function pointer makes an empty callback
    }
    target_ = new Holding<Function>(std::forward<F>(function));
  }
  Callback(const Callback& other) : target_(other.target_) { callback_detail::hold(target_); }
  Callback(Callback&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
  Callback& operator=(Callback other) noexcept {
    std::swap(target_, other.target_);
    return *this;
  }
  ~Callback() { callback_detail::letGo(target_); }

  explicit operator bool() const { return target_ != nullptr; }
  R operator()(Args... args) const { return target_->call(*target_, std::forward<Args>(args)...); }

 private:
  Target* target_ = nullptr;
};

}  // namespace platform
