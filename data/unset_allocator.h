// An allocator whose resize leaves new elements unset, for large arrays that
// are written before they are read: a block nobody touched costs no memory
// and no clearing until it is reached.
#pragma once

#include <memory>
#include <utility>

namespace rt {

template <typename T>
struct UnsetAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace rt
