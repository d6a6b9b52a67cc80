#pragma once
// Generation-checked handles. Every engine object (game object or component) owns a slot in
// one table; destroying the object bumps the slot's generation, so every handle to it reads
// as dead at once even while its memory waits for the end of the frame.

#include <cstdint>
#include <vector>

namespace vantle {

class Object;

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(Handle a, Handle b) = default;
};

class HandleTable {
 public:
  static Handle Allocate(Object* object);
  static void Release(Handle handle);
  static bool IsLive(Handle handle) {
    return handle.generation != 0 && handle.index < slots_.size() &&
           slots_[handle.index].generation == handle.generation;
  }
  static Object* Resolve(Handle handle) { return IsLive(handle) ? slots_[handle.index].object : nullptr; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // The engine's handle slot: one table for the process, so that a handle kept past the end
  // of one engine (a static lookup cache, say) never names an object of the next.
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> free_;
};

// Base of everything a Ref can point at.
class Object {
 public:
  Object() : handle_(HandleTable::Allocate(this)) {}
  // A copy is a new object with its own handle.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) = delete;
  virtual ~Object() { HandleTable::Release(handle_); }

  Handle handle() const { return handle_; }
  // True from the moment Destroy is called on it (or on an owner of it).
  bool IsDestroyed() const { return !HandleTable::IsLive(handle_); }

 protected:
  friend class Engine;
  // Makes every handle to this object dead; the memory stays valid until it is freed.
  void ReleaseHandle() { HandleTable::Release(handle_); }

 private:
  Handle handle_;
};

}  // namespace vantle
