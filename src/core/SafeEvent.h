#pragma once
// SafeEvent<Args...>: an ordered list of handlers, each an object and one of its operations.
// Registering a handler already present does nothing; a handler whose object is gone is
// skipped. Call() walks the list by position, reading its length again before every step, so
// a handler registered during a call runs in that call; a failing handler is logged and the
// rest still run. Removing a handler at or before the current position during a call shifts
// the later ones forward, so the next one is skipped in that call.
//
// Handlers whose object is gone are dropped at the next Register and after every Call (never
// inside a call, where dropping would shift the positions it walks by): a world-scene event
// that the objects of many levels registered with holds only the live ones.

#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/objects/Log.h"
#include "platform/objects/Ref.h"
#include "platform/objects/TypeRegistry.h"

namespace vantle {

template <typename... Args>
class SafeEvent {
 public:
  SafeEvent() = default;
  // A copy takes the handlers, not a call under way.
  SafeEvent(const SafeEvent& other) : handlers_(other.handlers_) {}
  SafeEvent& operator=(const SafeEvent& other) {
    handlers_ = other.handlers_;
    return *this;
  }

  template <typename C>
  void Register(C& target, void (C::*operation)(Args...)) {
    DropGone();
    if (Find(target, operation) >= 0) return;
    C* object = &target;
    handlers_.push_back({Ref<Object>(object), KeyOf(operation), TypeRegistry::NameOf(typeid(C)),
                         [object, operation](Args... args) { (object->*operation)(args...); }});
  }

  template <typename C>
  void Unregister(C& target, void (C::*operation)(Args...)) {
    const int at = Find(target, operation);
    if (at >= 0) handlers_.erase(handlers_.begin() + at);
  }

  void UnregisterAll() { handlers_.clear(); }
  // Handlers listed, gone ones not yet dropped included.
  size_t size() const { return handlers_.size(); }

  void Call(Args... args) {
    struct Depth {
      int& calls;
      explicit Depth(int& c) : calls(c) { ++calls; }
      ~Depth() { --calls; }
    };
    {
      const Depth depth(calling_);
      Walk(args...);
    }
    DropGone();
  }

 private:
  struct Handler {
    Ref<Object> target;
    std::string key;  // the operation's bytes, comparable across handlers of one object
    std::string ownerName;
    std::function<void(Args...)> call;
  };

  void Walk(Args... args) {
    for (size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].target.IsEmpty()) continue;
      const std::function<void(Args...)> call = handlers_[i].call;  // the list may change inside
      const std::string owner = handlers_[i].ownerName;
      try {
        call(args...);
      } catch (const std::exception& error) {
        Log::Error("Exception in a {} handler of an event: {}", owner, error.what());
      } catch (...) {
        Log::Error("Exception in a {} handler of an event: unknown exception", owner);
      }
    }
  }

  void DropGone() {
    if (calling_ == 0) std::erase_if(handlers_, [](const Handler& h) { return h.target.IsEmpty(); });
  }

  template <typename Method>
  static std::string KeyOf(Method method) {
    std::string key(sizeof method, '\0');
    std::memcpy(key.data(), &method, sizeof method);
    return std::string(typeid(Method).name()) + ":" + key;
  }

  template <typename C>
  int Find(C& target, void (C::*operation)(Args...)) const {
    const Handle handle = target.handle();
    const std::string key = KeyOf(operation);
    for (size_t i = 0; i < handlers_.size(); ++i)
      if (handlers_[i].target.handle() == handle && handlers_[i].key == key) return static_cast<int>(i);
    return -1;
  }

  std::vector<Handler> handlers_;
  int calling_ = 0;  // calls under way (a handler may call the event again)
};

}  // namespace vantle
