#pragma once
// Ref<T>: the non-owning reference used for every cross-reference between components. It
// reads as empty once its object is destroyed; dereferencing an empty Ref throws
// MissingReferenceError, which the callback boundary logs.

#include <cstddef>
#include <type_traits>

#include "platform/objects/Errors.h"
#include "platform/objects/Handle.h"
#include "platform/objects/TypeName.h"

namespace vantle {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), handle_(object ? object->handle() : Handle{}) {}
  Ref(T& object) : Ref(&object) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The object, or nullptr when it is gone.
  T* Get() const { return HandleTable::IsLive(handle_) ? ptr_ : nullptr; }
  explicit operator bool() const { return HandleTable::IsLive(handle_); }
  bool IsEmpty() const { return !HandleTable::IsLive(handle_); }

  T& operator*() const { return Deref(); }
  T* operator->() const { return &Deref(); }

  void Reset() { *this = Ref(); }
  Handle handle() const { return handle_; }

  // Same object (two empty Refs compare equal).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.IsEmpty(); }

  // The same object seen as another type, empty when it is not one.
  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T& Deref() const {
    if (T* object = Get()) return *object;
    throw MissingReferenceError("Reference to a destroyed or missing " + TypeNameOf<T>());
  }

  T* ptr_ = nullptr;
  Handle handle_;
};

}  // namespace vantle
