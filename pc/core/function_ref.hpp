#pragma once
// A reference to a callable for the length of one call: what a function
// takes when it only calls what it is given before it returns. Unlike
// std::function it never copies the callable, so that passing a lambda
// allocates nothing; it must not outlive the callable it refers to.
#include <memory>
#include <type_traits>
#include <utility>

namespace pc {

template <typename Signature>
class FunctionRef;

template <typename Result, typename... Args>
class FunctionRef<Result(Args...)> {
 public:
  template <typename Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
             std::is_invocable_r_v<Result, Callable&, Args...>)
  FunctionRef(Callable&& callable)  // converts implicitly, as std::function does
      : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* c, Args... args) -> Result {
          return (*static_cast<std::remove_reference_t<Callable>*>(c))(std::forward<Args>(args)...);
        }) {}

  Result operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

 private:
  void* callable_;
  Result (*call_)(void*, Args...);
};

}  // namespace pc
